// Text: Chinese literals measured with the installed CJK font: full-width advances, preferred
// width and height, wrapping between characters, sizing at canvas scale, what reaches the draw list.
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/render/Utf8.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFonts.h"

using namespace engine::ui;

namespace {

// Labels are built on a canvas of scale 1 and then measured. Preferred widths can be asked for as
// soon as a label exists, while the last layout and the draw list are read after tw.Step() has run
// a frame. Set-up skips the test when there is no font, so the bodies use the font without asking
// again. Expected widths are mostly multiples of one measured character, which keeps the checks
// independent of the exact advance of the installed font.
class TextTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        if (!UIFonts::Get("")) GTEST_SKIP() << "no CJK font installed (fonts-wqy-microhei)";
    }
    Text* Label(const std::string& s, int size, glm::vec2 box = {1000, 200}) {
        // The default box is 1000 wide, so the short strings measured here fit on one line; a test
        // about wrapping passes its own narrower box.
        RectTransform* rt = Box("Label", {0, 0}, box);
        Text* t = Add<Text>(rt);
        t->text = s;
        t->fontSize = size;
        return t;
    }
};

TEST_F(TextTest, EveryChineseLiteralOfTheGameHasGlyphsInTheFont) {
    const char* literals[] = {"关卡 ",
                              "挑战失败",
                              "加载中...0%",
                              "增加球数!",
                              "已满级!",
                              "成功解锁!",
                              "等级 ",
                              "钻石不足!",
                              "视频播放失败!",
                              "暂无视频广告，请稍后重试!",
                              "球",
                              "后台数据配置有问题，解析出现错误!"};
    auto font = UIFonts::Get("");
    for (const char* s : literals) {
        // The check goes by code point, because one Chinese character takes three bytes in UTF-8.
        // A space is let through without a glyph, since it draws nothing.
        for (char32_t cp : engine::DecodeUtf8(s))
            EXPECT_TRUE(cp == U' ' || font->HasGlyph(cp)) << s << " U+" << std::hex << uint32_t(cp);
    }
}

TEST_F(TextTest, ChineseStringsAreFullWidthSoTheirWidthIsCharactersTimesOneAdvance) {
    struct Case {
        const char* text;
        int characters;
    };
    const Case cases[] = {{"球", 1}, {"关卡", 2}, {"挑战失败", 4}, {"钻石不足", 4}, {"暂无视频广告", 6}};
    // Measured rather than taken as 40, so the loop can be strict: six characters must come to six
    // times this value within half a unit.
    const float one = Label("球", 40)->preferredWidth();
    EXPECT_NEAR(one, 40.0f, 4.0f) << "a CJK glyph advances about one em";
    for (const Case& c : cases) {
        Text* t = Label(c.text, 40);
        EXPECT_NEAR(t->preferredWidth(), one * float(c.characters), 0.5f) << c.text;
    }
    // Mixed with Latin digits the total is the sum of the parts.
    const float digits = Label("12", 40)->preferredWidth();
    EXPECT_NEAR(Label("关卡12", 40)->preferredWidth(), 2 * one + digits, 1.0f);
    EXPECT_LT(digits, one * 2) << "digits are narrower than Chinese characters";
}

TEST_F(TextTest, PreferredWidthScalesWithFontSize) {
    for (int size : {20, 40, 80}) {
        Text* t = Label("挑战失败", size);
        EXPECT_NEAR(t->preferredWidth(), Label("挑战失败", 40)->preferredWidth() * float(size) / 40.0f, 1.0f)
            << size;
    }
}

TEST_F(TextTest, LongChineseTextWrapsBetweenCharactersWithinTheRectangle) {
    const float one = Label("球", 40)->preferredWidth();
    // Four characters need 4 advances and fit in 4.5, a fifth would need 5 and does not, so 11
    // characters break as 4, 4 and 3.
    const float width = one * 4.5f;
    Text* t = Label("暂无视频广告请稍后重试", 40, {width, 400});  // 11 characters
    t->alignment = TextAnchor::UpperCenter;
    tw.Step();
    const engine::TextLayout& layout = t->lastLayout();
    ASSERT_EQ(layout.lines.size(), 3u) << "4 + 4 + 3 characters";
    for (const engine::TextLine& line : layout.lines)
        EXPECT_LE(line.width, width + 0.5f);
    EXPECT_EQ(layout.lines[2].glyphCount, 3u);
    // Width 0 has to mean "no limit" here and give the height of one line; broken at each
    // character, it would be taller than the wrapped text and the comparison would fail.
    EXPECT_GT(t->PreferredHeightFor(width), t->PreferredHeightFor(0.0f) * 2.5f) << "three lines tall";
    t->wrap = false;
    tw.Step();
    EXPECT_EQ(t->lastLayout().lines.size(), 1u);
}

TEST_F(TextTest, AHalfScaleCanvasRastersAtHalfTheSizeAndKeepsCanvasUnitWidths) {
    ui.SetScreenSize({540, 960});  // canvas scale 0.5
    Text* t = Label("挑战失败", 40, {1000, 100});
    auto* fit = Add<ContentSizeFitter>(t->rectTransform());
    fit->horizontalFit = FitMode::PreferredSize;
    tw.Step();
    EXPECT_EQ(t->lastLayout().pixelSize, 20);
    EXPECT_NEAR(t->rectTransform()->rect().width(), t->preferredWidth(), 0.01f) << "fitted to its text";
    // Layout widths are in raster pixels and preferred widths in canvas units, hence the factor 2
    // at scale 0.5; the slack of 2 units is one pixel.
    EXPECT_NEAR(t->lastLayout().lines.at(0).width * 2.0f, t->preferredWidth(), 2.0f);
}

TEST_F(TextTest, DrawListGetsTheRunAtTheRectanglesTopLeftWithColourAndOutline) {
    Text* t = Label("关卡 8", 40, {400, 100});
    // The box is placed by its bottom-left corner with y up, so it spans y 1700 to 1800. Its top
    // edge is 1800 from the bottom, which is 1920 - 1800 = 120 from the top.
    t->rectTransform()->anchoredPosition = {100, 1700};
    t->color = engine::Color(1, 0.5f, 0, 1);
    t->outlineColor = engine::Color(0, 0, 0, 1);
    tw.Step();
    const auto& items = ui.drawList().GetItems();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].kind, engine::DrawItem::Kind::GlyphRun);
    const engine::GlyphRunItem& run = items[0].text;
    EXPECT_FLOAT_EQ(run.origin.x, 100.0f);
    EXPECT_FLOAT_EQ(run.origin.y, 1920.0f - 1800.0f) << "draw-list pixels count from the top";
    EXPECT_EQ(run.color, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(run.outlineColor.a, 1.0f);
    // Two Chinese characters, the space and the digit make four, so the space has an entry in the
    // layout too.
    EXPECT_EQ(run.layout.glyphs.size(), 4u) << "the space only advances the pen";
}

}  // namespace
