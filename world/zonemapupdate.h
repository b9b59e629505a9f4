#pragma once
// What one frame of the zone map's update did, handed back to the screen that owns the map, so
// the map never calls up into the game flow: the screen leaves for play, hands the input back to
// its own controls and raises the story's zone-map events.

struct CZoneMapUpdate
{
    // The player launched into the node in play (a select at the current node, or the end of
    // the arrival pause): the map has hidden itself; the screen deactivates and play begins.
    bool m_launched = false;
    // The travel ended this frame; the ship stands at its new node.
    bool m_arrived = false;
    // The current node is a danger node, or a transfer node (the story's zone-map events 4
    // and 1); reported on every frame the map takes input, outside the arrival pause.
    bool m_atDanger = false;
    bool m_atTransfer = false;
    // The back input released the map's input to the screen.
    bool m_back = false;
    // The arrival pause began: the player is pulled into the node once it ends, and the
    // mission's UI input stays off till then (it comes back with the launch).
    bool m_pauseStarted = false;
    // What the map showed this frame, outside the arrival pause, for the story's zone-map
    // events 0, 2 and 3: an alien group's marker, a node bar of a mining barge, a line to
    // another zone.
    bool m_groupShown = false;
    bool m_bargeShown = false;
    bool m_zoneLinkShown = false;

    bool IsAnything() const
    {
        return m_launched || m_arrived || m_atDanger || m_atTransfer || m_back || m_pauseStarted || m_groupShown ||
               m_bargeShown || m_zoneLinkShown;
    }
};
