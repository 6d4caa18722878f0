// The intended way through every level of the shipped stories, as typed lines (see Step).
#pragma once

#include <vector>

#include "unit/stories/story_play.h"

namespace stories {

using Walkthrough = std::vector<Step>;

const std::vector<Walkthrough>& latihanWalkthroughs();
const std::vector<Walkthrough>& campaignWalkthroughs();

}  // namespace stories
