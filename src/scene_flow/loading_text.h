// The menu's loading picture: its fill grows by the frame time times `speed`, with the percentage and a
// caption beside it; on the frame it is full, the loading panel gives way to the main panel.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace hotel {

template <class T>
class ClassBuilder;

class loadingtext : public Behaviour {
public:
    static void reflect(ClassBuilder<loadingtext>& c);

    float speed = 200;
    Ref<Text> text;
    Ref<Text> textNormal;
    Ref<SceneObject> loadingPanel;
    Ref<SceneObject> mainPanel;

    void onStart() override;
    void onFrame(float dt) override;

private:
    Ref<RectTransform> rectComponent;  // declared for the scene; nothing reads it
    Ref<Image> imageComp;
};

}  // namespace hotel
