# Files that earlier builds put into the data folder and the game no longer ships (a left-over
# copy of the suicide drone, a speech sample nothing played, the cinematics' line files and the
# tests' sample layouts, which now lie beside the data folder): a build folder made before would
# keep them, and its data would differ from a fresh build's.
file(REMOVE
  ${ORBITFALL_DATA_DIR}/enemies/suicidedrone.txt
  ${ORBITFALL_DATA_DIR}/speech/welcome.ogg
  ${ORBITFALL_DATA_DIR}/frontend/uisample.txt
  ${ORBITFALL_DATA_DIR}/frontend/uipopup.txt)
file(REMOVE_RECURSE ${ORBITFALL_DATA_DIR}/animations/scenes/text)
