#pragma once

class InstanceChannel;
class MainWindow;

// What the running player does with the requests other starts hand it, all
// through the window's playback controller: "play" starts the first name at
// once and queues the others, and brings the window to the front; "enqueue"
// adds the names to the playlist and leaves what plays alone; "raise" only
// brings the window to the front. Relative names are taken in the sender's
// folder; each name then meets the rules of any other (see mediaaddress.h).
void followInstanceRequests(InstanceChannel &channel, MainWindow &window);
