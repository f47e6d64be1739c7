/*
 * Turns a layout file into a live widget tree in two stages. loadLayout reads, checks and caches
 * the parsed description; buildWidget then walks it from the root down, with makeWidget creating
 * the widget of the right kind and setting what is particular to it, and buildWidget applying what
 * all kinds share. widgetFromFile joins the stages and binds the file's actions to the new root.
 * The cached description is const and shared, so many trees can come from one parse.
 */
#include "stage/ui/LayoutReader.h"

#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/Button.h"
#include "stage/ui/CheckBox.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutActionManager.h"
#include "stage/ui/LayoutFileReader.h"
#include "stage/ui/LoadingBar.h"
#include "stage/ui/Panel.h"
#include "stage/ui/Slider.h"
#include "stage/ui/TextLabel.h"

#include <cmath>

namespace stage {
namespace {

// Pictures that cannot be loaded are logged by the texture cache and shown as nothing; a layout
// with a missing picture still works, so each load's failure is let go here on purpose.
Widget* makeWidget(const WidgetData& d) {
    switch (d.kind) {
    case WidgetKind::Panel: {
        Panel* panel = Panel::create();
        panel->setContentSize(d.size);
        // Without a colour in the description the panel stays unfilled, which differs from being
        // filled with black.
        if (d.backgroundColor) {
            panel->setBackgroundColor(*d.backgroundColor);
        }
        static_cast<void>(panel->setBackgroundPicture(d.backgroundPicture));
        return panel;
    }
    case WidgetKind::Button: {
        Button* button = Button::create();
        button->setContentSize(d.size);
        static_cast<void>(button->loadPictures(d.normalPicture, d.pressedPicture, d.disabledPicture));
        button->setTitleFont(d.titleFont, d.titleSize);
        button->setTitleColor(d.titleColor);
        button->setTitleText(d.titleText);
        return button;
    }
    case WidgetKind::CheckBox: {
        CheckBox* box = CheckBox::create();
        box->setContentSize(d.size);
        static_cast<void>(
            box->loadPictures(d.boxPicture, d.boxDisabledPicture, d.checkPicture, d.checkDisabledPicture));
        box->setSelected(d.selected);
        return box;
    }
    case WidgetKind::Slider: {
        Slider* slider = Slider::create();
        slider->setContentSize(d.size);
        static_cast<void>(slider->loadPictures(d.trackPicture, d.progressPicture, d.thumbPicture,
                                               d.thumbPressedPicture, d.thumbDisabledPicture));
        slider->setPercent(d.percent);
        return slider;
    }
    case WidgetKind::LoadingBar: {
        LoadingBar* bar = LoadingBar::create();
        // The size goes in before the picture because the bar takes its picture's size on loading;
        // in the other order the file's size would override it.
        bar->setContentSize(d.size);
        static_cast<void>(bar->loadPicture(d.picture));
        bar->setPercent(d.percent);
        bar->setDirection(d.direction);
        return bar;
    }
    case WidgetKind::Image: {
        ImageView* image = ImageView::create();
        image->setContentSize(d.size);
        static_cast<void>(image->loadPicture(d.picture));
        return image;
    }
    case WidgetKind::Label: {
        // The description's size is not applied here, since a text label is as large as its text.
        TextLabel* label = TextLabel::create();
        label->setFontName(d.font);
        label->setFontSize(d.fontSize);
        label->setTextAlignment(d.alignment);
        label->setText(d.text);
        return label;
    }
    case WidgetKind::AtlasLabel: {
        AtlasLabel* label = AtlasLabel::create();
        label->setProperty(d.text, d.atlasPicture, d.cellWidth, d.cellHeight, d.startChar);
        return label;
    }
    }
    // Reached by a kind that has no case above: a plain widget that draws nothing and does not get
    // the description's size.
    return Widget::create();
}

} // namespace

LayoutReader& LayoutReader::getInstance() {
    static LayoutReader instance;
    return instance;
}

// Builds depth first: a widget has its own properties before its children are built and added. The
// shared properties come after makeWidget, so the file's values replace the defaults of the kind,
// such as a panel's bottom-left anchor or a slider being touchable.
Widget* LayoutReader::buildWidget(const WidgetData& d) {
    Widget* widget = makeWidget(d);
    widget->setName(d.name);
    widget->setTag(d.tag);
    widget->setAnchorPoint(d.anchor);
    widget->setPosition(d.position);
    widget->setScaleX(d.scaleX);
    widget->setScaleY(d.scaleY);
    widget->setRotation(d.rotation);
    widget->setVisible(d.visible);
    widget->setTouchEnabled(d.touchable);
    widget->setEnabled(d.enabled);
    widget->setZOrder(d.zOrder);
    // Rounds to the nearest step, so 127.6 becomes 128 where the cast alone would cut it to 127.
    // The value must already lie within 0..255, as the cast would wrap 256 to 0.
    widget->setOpacity(static_cast<std::uint8_t>(std::lround(d.opacity)));
    widget->setColor(d.color);
    for (const WidgetData& child : d.children) {
        Widget* built = buildWidget(child);
        // Children are added in file order, so among siblings of equal z-order the later one lies
        // on top and is asked first for touches.
        widget->addChild(built, child.zOrder);
    }
    return widget;
}

std::shared_ptr<const LayoutData> LayoutReader::loadLayout(const std::string& path) {
    // The key is the path exactly as given, so two spellings of one file are parsed and kept
    // separately.
    auto cached = cache_.find(path);
    if (cached != cache_.end()) {
        return cached->second;
    }
    std::string text;
    std::string why;
    // A failure returns before anything is cached, so the next call for this path tries the file
    // again.
    if (!FileUtils::getInstance().readFileQuietly(path, text, why)) {
        STAGE_LOG_WARN("ui", "%s: layout file %s", path.c_str(), why.c_str());
        return nullptr;
    }
    auto layout = std::make_shared<LayoutData>();
    std::string error;
    std::vector<std::string> leftOut;
    if (!readLayoutFile(text, *layout, error, &leftOut)) {
        STAGE_LOG_WARN("ui", "%s: not a valid layout file: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    // Left-out tracks do not reject the layout. As it is cached below, the warning comes once per
    // parse and not again on cache hits.
    if (!leftOut.empty()) {
        std::string tracks;
        for (const std::string& track : leftOut) {
            // The separator goes before all but the first entry: "a" and "b" become "a; b".
            tracks += (tracks.empty() ? "" : "; ") + track;
        }
        STAGE_LOG_WARN("ui", "%s: %s; those tracks are left out and their actions play without them",
                       path.c_str(), tracks.c_str());
    }
    cache_[path] = layout;
    return layout;
}

Widget* LayoutReader::widgetFromFile(const std::string& path) {
    std::shared_ptr<const LayoutData> layout = loadLayout(path);
    if (!layout) {
        return nullptr;
    }
    Widget* root = buildWidget(layout->root);
    // Binding happens on each successful call, cached or not, so the file's actions move the
    // newest tree instead of the one built before it.
    LayoutActionManager::getInstance().bindLayout(path, layout, root);
    return root;
}

void LayoutReader::purge() {
    // Drops only the cache's own references: a layout still held elsewhere lives on, and the next
    // load of its path reads the file again.
    cache_.clear();
}

} // namespace stage
