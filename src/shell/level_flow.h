// A level's way in and out: the intro with its typed story text, the results screen and the move
// to the next level, the story-completed picture and the game-over screen. The countdown and the
// score are the level's rules (commands/level_tick.h).
#pragma once

// The story-completed picture of the current story: ENTER or a click leads to the story list to go
// on with the same name, ESC to the main menu.
void showStoryCompleted();
