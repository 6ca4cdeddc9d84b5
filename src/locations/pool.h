// The pool: its piano of eleven keys, and the way back to the reception (without a click).
#pragma once

#include "platform/core/behaviour.h"

namespace hotel {

template <class T>
class ClassBuilder;

class pool : public Behaviour {
public:
    static void reflect(ClassBuilder<pool>& c);
    void onPianobtn();
    void onbtn();

    // The note a key plays: key k plays ((k - 1) mod 4) + 1.
    static int noteOfKey(int key) { return (key - 1) % 4 + 1; }

private:
    Sequence wait();
};

}  // namespace hotel
