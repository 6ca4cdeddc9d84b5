// A test behaviour that counts the contact and trigger calls its object gets and can act inside them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace hotel::test {

// Writes "contact <object> begin|end|trigger <touched>" info lines (stays are only counted). On a begin
// it can do one thing: "destroyOther", "destroySelf", "disableSelf", "reparentSelf" (under `target`), "fail".
class ContactProbe : public Behaviour {
public:
    static void reflect(ClassBuilder<ContactProbe>& c);

    std::string onBegin;
    Ref<SceneObject> target;

    int begins = 0, stays = 0, ends = 0, triggers = 0;
    std::string lastOther;
    bool calledBeforeStart = false;  // a contact call came before the start-up handler

    void onContactBegin(const Contact& c) override;
    void onContactStay(const Contact& c) override;
    void onContactEnd(const Contact& c) override;
    void onTriggerBegin(const Contact& c) override;

private:
    void note(const char* what, const Contact& c);
};

}  // namespace hotel::test
