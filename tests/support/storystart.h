// A new campaign with the tutorial started from the main menu as a player starts it, keys and all:
// the first lesson's welcome may need its pages turned before the ship has warped in.
#pragma once

// From the main menu: a new campaign with the tutorial under the default pilot name, its intro
// skipped, and frames run until the first lesson's ship flies (at most 400 frames). The welcome
// opens five seconds into the lesson and holds the world still until it is read; a long warp (its
// length is random) is still under way then, so a page that shows is turned with the select key.
bool StartCampaignFromMenu();
