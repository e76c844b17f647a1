// HorizontalOrVerticalLayoutGroup: children in a row (horizontal) or a column (vertical), with
// spacing; optionally the group sets the children's sizes (childControlWidth / Height: preferred
// size, spare room shared by flexible sizes) and stretches them (childForceExpand). The two
// concrete groups only fix the axis. Depends on LayoutGroup.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static constexpr const char* kTypeName = "HorizontalOrVerticalLayoutGroup";

    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    static void Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& b);

    void ArrangeChildren(RectTransform& self) override;
    float PreferredSize(const RectTransform& self, int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}

private:
    bool controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    float ChildSize(const RectTransform& child, int axis) const;

    int mainAxis_;
    // Per-child working sizes, reused from pass to pass.
    std::vector<float> size_, cellExtra_, flex_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static constexpr const char* kTypeName = "HorizontalLayoutGroup";
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
    static void Reflect(TypeBuilder<HorizontalLayoutGroup>& b) { b.Base<HorizontalOrVerticalLayoutGroup>(); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static constexpr const char* kTypeName = "VerticalLayoutGroup";
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
    static void Reflect(TypeBuilder<VerticalLayoutGroup>& b) { b.Base<HorizontalOrVerticalLayoutGroup>(); }
};

}  // namespace engine::ui
