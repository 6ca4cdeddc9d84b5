/*
 * Fills a picture frame by frame and turns the fill into a percentage, a caption and, at full, a
 * change of panels. onStart must run before onFrame, as it finds the Image on the same object and
 * empties it. Each onFrame then advances the fill, reads it back and derives both texts from that
 * one value.
 */
#include "scene_flow/loading_text.h"

#include <array>
#include <string>

#include "platform/scene_io/reflect.h"

namespace hotel {

void loadingtext::reflect(ClassBuilder<loadingtext>& c) {
    c.state("rectComponent", &loadingtext::rectComponent)
        .state("imageComp", &loadingtext::imageComp)
        .field("speed", &loadingtext::speed)
        .field("text", &loadingtext::text)
        .field("textNormal", &loadingtext::textNormal)
        .field("loadingPanel", &loadingtext::loadingPanel)
        .field("mainPanel", &loadingtext::mainPanel);
}
HOTEL_REGISTER(loadingtext, "loadingtext");

namespace {
struct CaptionRange {
    int from, to;
    const char* caption;
};
constexpr std::array<CaptionRange, 3> kCaptions{{{1, 33, "Loading..."},
                                                 {34, 67, "Downloading..."},
                                                 {68, 100, "Please wait..."}}};

// The caption for a whole percentage; null for 0, which leaves the caption as it is.
const char* loadingCaption(int percent) {
    // The ranges meet without gaps from 1 to 100, so a fill of 0.339 gives 33 and "Loading...",
    // while 0.345 gives 34 and "Downloading...".
    for (const CaptionRange& r : kCaptions)
        if (percent >= r.from && percent <= r.to) return r.caption;
    return nullptr;
}
}  // namespace

void loadingtext::onStart() {
    imageComp = object().ref<Image>();
    imageComp.label("imageComp")->setFill(0);
}

void loadingtext::onFrame(float dt) {
    const float f = imageComp->fill();
    // A picture still full from its last run starts over at 0%, and the return leaves the panels
    // alone for this frame.
    if (f == 1.0f) {
        imageComp->setFill(0);
        text->setText("0%");
        return;
    }
    imageComp->setFill(f + dt * speed);
    const float filled = imageComp->fill();
    const int percent = static_cast<int>(filled * 100.0f);  // cut towards zero
    if (const char* caption = loadingCaption(percent)) textNormal->setText(caption);
    text->setText(std::to_string(percent) + "%");
    if (filled == 1.0f) {
        loadingPanel->setActive(false);
        mainPanel->setActive(true);
    }
}

}  // namespace hotel
