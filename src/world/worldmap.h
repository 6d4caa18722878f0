// The world map window: the target map picture, the player's machine and every known host, the
// bounced-link chain and the connection, a running trace, and the hover tooltip of a host.
// Everything is drawn from the level's data each frame; the caller hands in the map origin and
// whatever lives elsewhere (the chain, the trace numbers).
#pragma once

#include <string>

#include "config/options.h"
#include "render/image.h"

// Screen position of the map's origin; the playing screen passes (layoutX + 5, 25).
struct MapOrigin {
    int x = 0, y = 0;
};

// The origin every caller uses: the level's layout offset plus (5, 25).
MapOrigin worldMapOrigin();

// The host tooltip's lines under the name.
constexpr SkinColor kTooltipGrey = {192, 192, 192};

// The target map picture lies this far from the map's origin. Its scale (degrees of longitude
// along the bottom, of latitude down the right side) fills these strips of it, which nothing laid
// over the map may cover.
constexpr int kTargetMapDx = 5, kTargetMapDy = 30;
constexpr int kMapScaleBottom = 14, kMapScaleRight = 24;

// Attaches the tooltip picture (its modifier unrolls it) and forgets the last hovered host.
void setTooltipImage(zemImage* image);
void drawTargetMap(MapOrigin o);
// Every known host as an open cross with its name, and the player's machine as a boxed cross.
void drawHosts(MapOrigin o);

// A marker's name as the map writes it. It goes right below the marker unless another marker
// stands there; then right above, then left below or above, whichever first clears every marker.
struct MapLabel {
    int x = 0, y = 0;
    std::string text;
};
// The label of host `index`, or of the player's machine for an index that is no host.
MapLabel hostLabel(int index, MapOrigin o);
// The chain of bounced hosts from the player's machine, and the line to the connected host.
void drawLinks(MapOrigin o, int chainLength, const int* chain);
// A running trace: `percent` of its time elapsed, against host `target`; `lastBounce` is the last
// host of the bounced link or -1.
void drawTraceLine(int percent, int target, MapOrigin o, int lastBounce);
// Index of the known host under the mouse (x relative to the layout offset), the later host
// winning; -1 for none.
int hostAt(int x, int y);
// Follows the mouse: opens the tooltip on a host, closes it away from hosts, and writes the
// host's numbers once the picture is fully open.
void drawHostTooltip(int x, int y);
