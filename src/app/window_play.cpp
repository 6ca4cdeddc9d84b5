#include "app/window_play.h"

#include <ostream>

namespace hotel {

int playInWindow(const PlayOptions&, std::ostream& err) {
    err << "hotel play: the window comes with the drawing back end, which this build does not have yet\n";
    return 1;
}

}  // namespace hotel
