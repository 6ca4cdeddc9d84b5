// The way a child walks through the hotel: from the reception through the places' own controls.
#pragma once

#include "support/harness.h"

namespace hotel::test {

enum class Place { Reception, Cafe, Corridor, Room1, Room2, Room3, Pool };

// Presses the controls from the reception to `place`, letting `step` seconds pass after each place is
// asked for (a guest room's door opens at once, its button then leads in). At the pool it also closes
// the interstitial that the pool shows a second after it opens.
void walkTo(Harness& h, Place place, double step = 1.0);

}  // namespace hotel::test
