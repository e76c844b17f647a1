// FontLocator: asks fontconfig for its best zh-cn match, then checks the match really covers Chinese,
// since fontconfig falls back to any font at all rather than failing. A private configuration is
// loaded and freed per search, so nothing of fontconfig stays alive once the path is known.
#include "engine/render/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
bool CoversChinese(FcPattern* font) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !charset) return false;
    // A few frequent characters from the game's own texts.
    for (FcChar32 cp : {0x5F00u, 0x59CBu, 0x6E38u, 0x620Fu, 0x94BBu})
        if (!FcCharSetHasChar(charset, cp)) return false;
    return true;
}
}  // namespace

FontFile FindCjkFont() {
    FontFile result;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        Log::Error("FindCjkFont: fontconfig failed to initialise");
        return result;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddInteger(pattern, FC_SPACING, FC_PROPORTIONAL);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &status);
    if (match && status == FcResultMatch && CoversChinese(match)) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            result.path = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) result.faceIndex = index;
        }
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    if (!result.IsValid())
        Log::Error(
            "FindCjkFont: no installed font covers Chinese text; install fonts-wqy-microhei or pass a font "
            "path");
    return result;
}

}  // namespace engine
