/*
 * Builds a panel from a layout file and ties its widgets to two listeners and an action. init()
 * looks the widgets up by name, fails if one is missing, and takes the starting values from the
 * layout. Later input arrives through the handlers it installs, which store the new state before
 * passing it on. hop() and showSpeed() write through label pointers that init() has checked, so
 * they must not run before those lookups.
 */
#include "WidgetPanel.h"

#include "stage/Log.h"
#include "stage/ui/Button.h"
#include "stage/ui/CheckBox.h"
#include "stage/ui/LayoutActionManager.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Slider.h"
#include "stage/ui/TextLabel.h"

#include <cstdio>
#include <utility>

namespace showcase {

const char* const kLayoutFile = "ui/Showcase_UI.ExportJson";

namespace {

// Asked before the showcase layer, so a finger on the panel makes no spark.
constexpr int kTouchPriority = -1;

// The cast of a null pointer is null, so a missing widget and one of another type end in the same
// warning.
template <class WidgetType> WidgetType* findOrLog(stage::TouchGroup& group, const char* name) {
    auto* widget = dynamic_cast<WidgetType*>(group.findWidgetByName(name));
    if (!widget) {
        STAGE_LOG_WARN("showcase", "%s: no widget %s of the expected type", kLayoutFile, name);
    }
    return widget;
}

// Percent 50 gives 1, 75 gives 1.5 and 0 gives 0.
float speedOf(int percent) {
    return static_cast<float>(percent) / 50.0f;
}

} // namespace

WidgetPanel* WidgetPanel::create() {
    return stage::createAutoreleased<WidgetPanel>();
}

bool WidgetPanel::init() {
    if (!TouchGroup::init()) {
        return false;
    }
    stage::Widget* layout = stage::LayoutReader::getInstance().widgetFromFile(kLayoutFile);
    if (!layout) {
        return false; // the reader logged the file and what is wrong with it
    }
    addWidget(layout);
    setTouchPriority(kTouchPriority);

    auto* button = findOrLog<stage::Button>(*this, "btn_hop");
    auto* checkBox = findOrLog<stage::CheckBox>(*this, "check_sparks");
    auto* slider = findOrLog<stage::Slider>(*this, "slider_speed");
    status_ = findOrLog<stage::TextLabel>(*this, "hop_status");
    speedLabel_ = findOrLog<stage::TextLabel>(*this, "speed_label");
    // Tested only after all five lookups, so one run logs every widget that is missing.
    if (!button || !checkBox || !slider || !status_ || !speedLabel_) {
        return false;
    }
    button->setTouchEventCallback([this](stage::Widget*, stage::WidgetTouchEvent event) {
        if (event == stage::WidgetTouchEvent::Ended) {
            hop();
        }
    });
    // Replaces the member's default with the layout's own setting, which setSparksCallback() then
    // reports.
    sparks_ = checkBox->isSelected();
    checkBox->setSelectionCallback([this](stage::CheckBox*, bool selected) {
        sparks_ = selected;
        if (sparksCallback_) {
            sparksCallback_(selected);
        }
    });
    // Fills percent_ and the label from the layout before the slider has moved.
    showSpeed(slider->getPercent());
    slider->setPercentCallback([this](stage::Slider*, int percent) {
        showSpeed(percent);
        if (speedCallback_) {
            speedCallback_(speedOf(percent));
        }
    });

    // The action waits until the panel is on stage, so the growing starts with the first frame.
    if (!stage::LayoutActionManager::getInstance().playAction(kLayoutFile, "panel_in")) {
        return false;
    }
    return true;
}

// An empty function is accepted and ends the reports.
void WidgetPanel::setSparksCallback(std::function<void(bool)> callback) {
    sparksCallback_ = std::move(callback);
    if (sparksCallback_) {
        sparksCallback_(sparks_);
    }
}

void WidgetPanel::setSpeedCallback(std::function<void(float)> callback) {
    speedCallback_ = std::move(callback);
    if (speedCallback_) {
        speedCallback_(speedOf(percent_));
    }
}

void WidgetPanel::hop() {
    // Pressing again mid-hop starts the hop over; only the hop that lands is counted.
    bool played = stage::LayoutActionManager::getInstance().playAction(kLayoutFile, "star_hop", [this] {
        ++hops_;
        char text[32];
        std::snprintf(text, sizeof text, hops_ == 1 ? "%d hop" : "%d hops", hops_);
        status_->setText(text);
    });
    // If the action cannot be played, the label keeps its earlier text.
    if (played) {
        status_->setText("hopping...");
    }
}

// Doubling matches speedOf(): percent 75 shows as 150%, a factor of 1.5.
void WidgetPanel::showSpeed(int percent) {
    percent_ = percent;
    char text[32];
    std::snprintf(text, sizeof text, "blob speed %d%%", percent * 2);
    speedLabel_->setText(text);
}

} // namespace showcase
