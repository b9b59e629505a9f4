# Bitmap fonts: fonttool renders each font from DejaVu into its page image and its glyph file in
# the data folder's gui folder, named as the skin names the fonts.
orbitfall_generated_content(fonts fonttool
  system_font gui/system_font000.tga
  system_font gui/system_font.txt
  uifont0 gui/uifont0000.tga
  uifont0 gui/uifont0.txt
  uifont1 gui/uifont1000.tga
  uifont1 gui/uifont1.txt
  uifont2 gui/uifont2000.tga
  uifont2 gui/uifont2.txt
  uifont3 gui/uifont3000.tga
  uifont3 gui/uifont3.txt)
