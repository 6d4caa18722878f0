// The intended way through every level of the shipped stories, as typed lines (see Step), read
// from the walkthrough scripts of tests/walkthroughs/ that the runner plays through the screens.
#pragma once

#include <string>
#include <vector>

#include "unit/stories/story_play.h"

namespace stories {

using Walkthrough = std::vector<Step>;

// The steps of tests/walkthroughs/NAME.ngs from the moment the level is played.
Walkthrough scriptWalkthrough(const std::string& name);

const std::vector<Walkthrough>& latihanWalkthroughs();
const std::vector<Walkthrough>& campaignWalkthroughs();

}  // namespace stories
