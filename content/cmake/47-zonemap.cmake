# The zone map and the backdrops: the map's node icons and group markers, each zone's
# hyperspace picture and tiled map background, the backdrop pictures behind a level (one per
# zone, then the boss, danger and alien nodes'), the stars and the front end's glowing tile.
# The block files that use them (the zones' map blocks, the level's STARFIELD block and the
# front end's PROC block in init0.txt) are copied with the levels and zones.
set(sheet_outputs)
orbitfall_sheet(sprites/maps/mapicons.spr 2 raw MapCurrentMarker MapNormalNode MapTransferNode MapShipMarker MapDot
                MapBossNode MapDangerNode MapAlienNode)
orbitfall_sheet(sprites/maps/mapiconsb.spr 2 raw MapGroup MapGroupBarge)
foreach(zone RANGE 4)
  orbitfall_sheet(sprites/maps/hyper${zone}.spr 2 raw MapHyper${zone})
  orbitfall_sheet(sprites/maps/mapback${zone}.spr 0 raw MapTile${zone}a MapTile${zone}b MapTile${zone}c MapTile${zone}d)
endforeach()
orbitfall_sheet(sprites/bgelements/backdrops.spr 1 raw Backdrop0 Backdrop1 Backdrop2 Backdrop3 Backdrop4 BackdropBoss
                BackdropDanger BackdropAlien)
orbitfall_sheet(sprites/bgelements/stars.spr 1 raw StarFaint)
orbitfall_sheet(sprites/bgelements/bluestars.spr 1 raw StarBlue)
orbitfall_sheet(sprites/bgelements/brightstars.spr 1 raw StarBright)
orbitfall_sheet(frontend/proctile.spr 1 raw ProcTile)
add_custom_target(data_zonemap DEPENDS ${sheet_outputs})
add_dependencies(data data_zonemap)
