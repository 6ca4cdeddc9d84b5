// A JSON value read from a scene file, and a place in the state dump to write one, as the headers that every
// behaviour sees pass them on: without the JSON library's header, which costs a source 60,000 lines. The
// sources that read or write them reach the library's values through json_slot_access.h.
#pragma once

namespace hotel {

struct JsonIn {
    const void* value;
};

struct JsonOut {
    void* value;
};

}  // namespace hotel
