// The loading screen: the loading picture drawn at once, in front of everything, while the
// game starts or builds its screens, and kept up for at least two seconds of real time so it
// never merely flickers. The picture is an instance of the loading sheet's definition, in
// layer 19, placed in the virtual 640 x 480 screen.
#pragma once

// Draws one frame with the loading picture now and notes the time. The first call (the
// start-up's) loads the picture; every later call shows the same one again.
void ShowLoadingScreen(bool firstTime);
// Waits until the loading screen has been up for 2000 ms, then hides the picture and gives
// the mouse cursor back.
void HideLoadingScreen();
// Lets go of the picture and its sheet, once the game no longer needs them.
void ReleaseLoadingScreen();
