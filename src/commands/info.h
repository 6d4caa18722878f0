// Information commands used from outside the console.
#pragma once

// The world map's right click on a host: the same report as `scan`, but the host only becomes
// known; a look from the map costs no trace.
void mapScan(const char* hostName);
