// The cafe upstairs: on to the corridor, or down the stairs to the reception.
#pragma once

#include "platform/core/behaviour.h"

namespace hotel {

template <class T>
class ClassBuilder;

class Cafe : public Behaviour {
public:
    static void reflect(ClassBuilder<Cafe>& c);
    void onfuncbtn();

private:
    Sequence wait();   // to the corridor
    Sequence wait1();  // down to the reception
};

}  // namespace hotel
