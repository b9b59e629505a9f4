# Sprite sheets: imagetool draws each frame into the build folder, and sheettool packs the
# frames of a sheet into its file below the data folder. One orbitfall_sheet line per sheet:
# the file, the blend mode (0 opaque, 1 additive, 2 alpha blend, 3 alpha test, 4 quality
# alpha), the page storage (raw, jp2 or j2k) and the drawings that are its frames, in order.
set(sheet_outputs)
function(orbitfall_sheet file blend storage)
  set(output ${ORBITFALL_DATA_DIR}/${file})
  get_filename_component(output_folder ${output} DIRECTORY)
  set(frames)
  foreach(drawing ${ARGN})
    set(frame ${CMAKE_CURRENT_BINARY_DIR}/frames/${drawing}.tga)
    add_custom_command(
      OUTPUT ${frame}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/frames
      COMMAND imagetool ${drawing} ${frame}
      DEPENDS imagetool
      COMMENT "Drawing frame ${drawing}"
      VERBATIM)
    list(APPEND frames ${frame})
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_folder}
    COMMAND sheettool -blend ${blend} -storage ${storage} ${output} ${frames}
    DEPENDS sheettool ${frames}
    COMMENT "Packing ${file}"
    VERBATIM)
  set(sheet_outputs ${sheet_outputs} ${output} PARENT_SCOPE)
endfunction()

orbitfall_sheet(frontend/loading.spr 2 jp2 Loading)
# The front end's character portraits: pilot, commander, engineer, alien envoy.
orbitfall_sheet(frontend/quotes/quotes.spr 2 jp2 QuotePilot QuoteCommander QuoteEngineer QuoteAlien)
# The station warp's screen fade.
orbitfall_sheet(sprites/particles/blacksquare.spr 2 raw BlackSquare)
# The particles of the effects, white for the effects' colour keys to tint: additive glows,
# sparks, rings and twinkles.
orbitfall_sheet(effects/particles/glow.spr 1 raw ParticleGlow)
orbitfall_sheet(effects/particles/spark.spr 1 raw ParticleSpark)
orbitfall_sheet(effects/particles/ring.spr 1 raw ParticleRing)
orbitfall_sheet(effects/particles/twinkle.spr 1 raw ParticleTwinkle)
# The zone map's node marker bars fill from a plain white square.
orbitfall_sheet(sprites/particles/particles2x.spr 2 raw SmallWhite)

# The asteroid field: each rock turns through eight frames; gems, crew, pods and the aliens'
# stations are one frame each.
foreach(rock RockSmallA RockSmallB RockMediumA RockMediumB RockLargeA RockLargeB RockExplosiveA)
  string(TOLOWER ${rock} rock_file)
  orbitfall_sheet(sprites/asteroids/${rock_file}.spr 2 raw ${rock}0 ${rock}1 ${rock}2 ${rock}3 ${rock}4 ${rock}5
                  ${rock}6 ${rock}7)
endforeach()
foreach(single GemNormal GemNormalLarge GemRare GemRareLarge GemVeryRare GemVeryRareLarge CrewSite CrewMan
        PodDrive PodEquipment PodWreck AlienStation AlienStationBroken FriendlyAlien)
  string(TOLOWER ${single} single_file)
  orbitfall_sheet(sprites/asteroids/${single_file}.spr 2 raw ${single})
endforeach()

# The heads-up display: the nine bar icons on one sheet, in bar order; the radar's frame and its
# blip (white, tinted by what it shows); the six station icons.
orbitfall_sheet(hud/baricons.spr 2 raw HudIconHull HudIconShield HudIconEnergy HudIconCargo HudIconStation
                HudIconGemNormal HudIconGemRare HudIconGemVeryRare HudIconBattery)
orbitfall_sheet(hud/radarframe.spr 2 raw HudRadarFrame)
orbitfall_sheet(hud/radarblip.spr 2 raw HudRadarBlip)
orbitfall_sheet(hud/stationicons.spr 2 raw HudStationDocking HudStationTurret HudStationJump HudStationEvading
                HudStationAmmo HudStationSummary)

add_custom_target(data_sheets DEPENDS ${sheet_outputs})
add_dependencies(data data_sheets)
