// Stands in for the hotel hall until the hub is built: a friendly room with the way back to the street.
#pragma once

#include "platform/behaviour.h"

namespace hotel {

template <class T>
class ClassBuilder;

class HallPlaceholder : public Behaviour {
public:
    static void reflect(ClassBuilder<HallPlaceholder>& c);
    void onStart() override;
    void onfuncbtn();
};

}  // namespace hotel
