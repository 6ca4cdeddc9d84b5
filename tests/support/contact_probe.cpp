// A test behaviour that counts contact calls and acts inside them; see contact_probe.h.
#include "support/contact_probe.h"

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/physics/contact.h"
#include "platform/scene_io/reflect.h"
#include "platform/services/log.h"

namespace hotel::test {

// Registers the two settings as fields and the four counters as state; lastOther and
// calledBeforeStart are not registered.
void ContactProbe::reflect(ClassBuilder<ContactProbe>& c) {
    c.field("onBegin", &ContactProbe::onBegin)
        .field("target", &ContactProbe::target)
        .state("begins", &ContactProbe::begins)
        .state("stays", &ContactProbe::stays)
        .state("ends", &ContactProbe::ends)
        .state("triggers", &ContactProbe::triggers);
}
HOTEL_REGISTER(ContactProbe, "ContactProbe");

// Begins, ends and triggers pass through here, but stays do not, so a stay alone never sets
// calledBeforeStart.
void ContactProbe::note(const char* what, const Contact& c) {
    lastOther = c.other ? c.other->name() : "(gone)";
    if (!startedOnce()) calledBeforeStart = true;
    engine().log().info("contact " + object().name() + " " + what + " " + lastOther);
}

// Counts and logs before acting, so the record stands even when the action throws or removes an
// object. An onBegin that matches no word does nothing.
void ContactProbe::onContactBegin(const Contact& c) {
    ++begins;
    note("begin", c);
    // Needs the touched object to be still there, as c.other is not checked here.
    if (onBegin == "destroyOther") engine().destroy(*c.other);
    if (onBegin == "destroySelf") engine().destroy(object());
    if (onBegin == "disableSelf") object().setActive(false);
    if (onBegin == "reparentSelf") object().setParent(target.get());
    if (onBegin == "fail") throw std::runtime_error("probe failed");
}

void ContactProbe::onContactStay(const Contact& c) {
    ++stays;
    lastOther = c.other ? c.other->name() : "(gone)";
}

void ContactProbe::onContactEnd(const Contact& c) {
    ++ends;
    note("end", c);
}

// Only counts and logs; the onBegin action belongs to solid contacts.
void ContactProbe::onTriggerBegin(const Contact& c) {
    ++triggers;
    note("trigger", c);
}

}  // namespace hotel::test
