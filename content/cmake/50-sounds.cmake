# Sounds: each pair is a sound of soundtool and the file it becomes below the data folder.
# Effects are synthesised wave samples; music is encoded as ogg Vorbis (the chats' speech is made
# in 16-chats.cmake).
orbitfall_generated_content(sounds soundtool
  alarm sfx/misc/alarm.wav
  majorAlarm sfx/misc/majorAlarm.wav
  electrobabble sfx/station/electrobabble.wav
  suckOk sfx/tractorbeam/suckOk.wav
  nosuck sfx/tractorbeam/nosuck.wav
  engineBoost sfx/engines/engineBoost.wav
  explosion sfx/effects/explosion.wav
  bigExplosion sfx/effects/bigExplosion.wav
  sparks sfx/effects/sparks.wav
  warp sfx/effects/warp.wav
  heal sfx/effects/heal.wav
  uiSelect sfx/ui/select.wav
  uiBackout sfx/ui/backout.wav
  uiIncDec sfx/ui/incdec.wav
  uiNavigate sfx/ui/navigate.wav
  uiAlert sfx/ui/alert.wav
  game1 music/game1.ogg
  game2 music/game2.ogg
  game3 music/game3.ogg
  game4 music/game4.ogg
  game5 music/game5.ogg
  credits music/credits.ogg
  boss music/boss.ogg)
