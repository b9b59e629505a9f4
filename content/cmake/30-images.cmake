# Procedural images: each pair is a drawing of imagetool and the file it becomes below the
# data folder.
orbitfall_generated_content(images imagetool
  ShotAd targas/ShotAd.tga
  # The beams' strip, tinted by each beam's colours.
  BeamGlow effects/beams/beam.tga
  # The research screen's project graph.
  SmallWhite targas/smallwhite.tga
  # The record card's medals and stars, dim until earned, and the dead screen's results panel.
  FameMedal1 frontend/fame/medal1.tga
  FameMedalFront1 frontend/fame/medalFront1.tga
  FameMedal2 frontend/fame/medal2.tga
  FameMedalFront2 frontend/fame/medalFront2.tga
  FameMedal3 frontend/fame/medal3.tga
  FameMedalFront3 frontend/fame/medalFront3.tga
  FameStar frontend/fame/star.tga
  FameStarFront frontend/fame/starFront.tga
  ResultsPanel frontend/resultspanel.tga)
