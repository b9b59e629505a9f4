# The enemies: their sheets drawn by the image tool and packed by the sheet tool, and the sounds
# of their guns and blasts. Their block files are copied with the others (10-blockfiles.cmake).
# The fighter; the mine and its beacon light; the suicide drone dark, then lit (its armed half);
# the megabomb; the worm's head and body segment.
set(sheet_outputs)
orbitfall_sheet(enemies/alienFighter.spr 2 raw AlienFighter)
orbitfall_sheet(enemies/alienDroneCraft.spr 2 raw AlienDroneCraft)
orbitfall_sheet(enemies/droneMine.spr 2 raw DroneMine)
orbitfall_sheet(enemies/droneBeacon.spr 2 raw DroneBeacon)
orbitfall_sheet(enemies/droneSuicide.spr 2 raw DroneSuicide DroneSuicideLit)
orbitfall_sheet(enemies/droneMegabomb.spr 2 raw DroneMegabomb)
orbitfall_sheet(enemies/wormSegment.spr 2 raw WormHead WormBody)
# The motherships: a hull for each kind, their turrets, hatches and the barge's ore pods.
orbitfall_sheet(enemies/carrier.spr 2 raw AlienCarrier)
orbitfall_sheet(enemies/miningBarge.spr 2 raw AlienBarge)
orbitfall_sheet(enemies/crusher.spr 2 raw AlienCrusher)
orbitfall_sheet(enemies/minelayer.spr 2 raw AlienMinelayer)
orbitfall_sheet(enemies/interdictor.spr 2 raw AlienInterdictor)
orbitfall_sheet(enemies/spiral.spr 2 raw AlienSpiral)
orbitfall_sheet(enemies/alienTurret.spr 2 raw AlienTurret)
orbitfall_sheet(enemies/alienHatch.spr 2 raw AlienHatch)
orbitfall_sheet(enemies/bargePod.spr 2 raw BargePod)
orbitfall_sheet(enemies/alienFlame.spr 1 raw AlienFlame)
# The bosses: each hull large and of its own shape, with its parts: the star's armour, the magma
# boss's arms and crust, the rain boss's pods and segments, the tron boss's plates and cannons, the
# disc boss's four discs (one frame each) and their spinners.
orbitfall_sheet(enemies/starBoss.spr 2 raw StarBoss)
orbitfall_sheet(enemies/starArmour.spr 2 raw StarArmour)
orbitfall_sheet(enemies/magmaBoss.spr 2 raw MagmaBoss)
orbitfall_sheet(enemies/magmaArm.spr 2 raw MagmaArm)
orbitfall_sheet(enemies/magmaPlate.spr 2 raw MagmaPlate)
orbitfall_sheet(enemies/rainBoss.spr 2 raw RainBoss)
orbitfall_sheet(enemies/rainPod.spr 2 raw RainPod)
orbitfall_sheet(enemies/rainSegment.spr 2 raw RainSegment)
orbitfall_sheet(enemies/tronBoss.spr 2 raw TronBoss)
orbitfall_sheet(enemies/tronPlate.spr 2 raw TronPlate)
orbitfall_sheet(enemies/tronCannon.spr 2 raw TronCannon)
orbitfall_sheet(enemies/discBoss.spr 2 raw DiscBoss)
orbitfall_sheet(enemies/bossDisc.spr 2 raw BossDisc0 BossDisc1 BossDisc2 BossDisc3)
orbitfall_sheet(enemies/discSpinner.spr 2 raw DiscSpinner)
add_custom_target(data_enemies DEPENDS ${sheet_outputs})
add_dependencies(data data_enemies)

orbitfall_generated_content(enemy_sounds soundtool
  alienShot sfx/effects/alienShot.wav
  droneBlast sfx/effects/droneBlast.wav
  megabombBlast sfx/effects/megabombBlast.wav
  alienHatch sfx/enemies/alienHatch.wav
  crusherPull sfx/enemies/crusherPull.wav
  tronWarning sfx/enemies/tronWarning.wav
  discGun sfx/enemies/discGun.wav)
