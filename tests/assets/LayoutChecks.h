#pragma once
// What the asset checks ask of a layout: whether a widget the code looks up has the type the code
// treats it as, and a walk over every widget description of a file.

#include "stage/ui/AtlasLabel.h"
#include "stage/ui/Button.h"
#include "stage/ui/CheckBox.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutData.h"
#include "stage/ui/LoadingBar.h"
#include "stage/ui/Panel.h"
#include "stage/ui/Slider.h"
#include "stage/ui/TextLabel.h"
#include "stage/ui/Widget.h"

#include <functional>

namespace asset_check {

/// The type of widget the code takes a looked-up widget for.
enum class Kind { AnyWidget, Panel, Button, CheckBox, Slider, LoadingBar, Image, TextLabel, AtlasLabel };

/// True when widget exists and is of kind.
inline bool isKind(stage::Widget* widget, Kind kind) {
    switch (kind) {
    case Kind::AnyWidget:
        return widget != nullptr;
    case Kind::Panel:
        return dynamic_cast<stage::Panel*>(widget) != nullptr;
    case Kind::Button:
        return dynamic_cast<stage::Button*>(widget) != nullptr;
    case Kind::CheckBox:
        return dynamic_cast<stage::CheckBox*>(widget) != nullptr;
    case Kind::Slider:
        return dynamic_cast<stage::Slider*>(widget) != nullptr;
    case Kind::LoadingBar:
        return dynamic_cast<stage::LoadingBar*>(widget) != nullptr;
    case Kind::Image:
        return dynamic_cast<stage::ImageView*>(widget) != nullptr;
    case Kind::TextLabel:
        return dynamic_cast<stage::TextLabel*>(widget) != nullptr;
    case Kind::AtlasLabel:
        return dynamic_cast<stage::AtlasLabel*>(widget) != nullptr;
    }
    return false;
}

/// Calls visit for data and every widget description under it.
inline void forEachWidget(const stage::WidgetData& data,
                          const std::function<void(const stage::WidgetData&)>& visit) {
    visit(data);
    for (const stage::WidgetData& child : data.children) {
        forEachWidget(child, visit);
    }
}

} // namespace asset_check
