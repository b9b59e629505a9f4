# Procedural images: each pair is a drawing of imagetool and the file it becomes below the
# data folder.
orbitfall_generated_content(images imagetool
  ShotAd targas/ShotAd.tga
  # The beams' strip, tinted by each beam's colours.
  BeamGlow effects/beams/beam.tga
  # The research screen's project graph.
  SmallWhite targas/smallwhite.tga)
