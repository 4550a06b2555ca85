/*
 * Fills the type registry with the UI enums and components under the names by which they can be
 * looked up. The whole set goes in through one function, guarded by a lookup, so repeated calls
 * leave the registry as it is.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void registerUiTypes() {
    auto& r = TypeRegistry::instance();
    // Canvas stands for the whole set: once it is found, nothing below runs. A type added here
    // must therefore be registered in this same function and not rely on a second call.
    if (r.find("Canvas")) return;
    // The strings are written out separately from the enumerators, so a new enumerator needs its
    // own entry to have a name here.
    r.registerEnum<Image::Type>("ImageType", {{"Simple", Image::Type::Simple},
                                              {"Sliced", Image::Type::Sliced},
                                              {"Tiled", Image::Type::Tiled},
                                              {"Filled", Image::Type::Filled}});
    r.registerEnum<Image::FillMethod>("FillMethod", {{"Horizontal", Image::FillMethod::Horizontal},
                                                     {"Vertical", Image::FillMethod::Vertical},
                                                     {"Radial90", Image::FillMethod::Radial90},
                                                     {"Radial180", Image::FillMethod::Radial180},
                                                     {"Radial360", Image::FillMethod::Radial360}});
    r.registerEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                              {"UpperCenter", TextAnchor::UpperCenter},
                                              {"UpperRight", TextAnchor::UpperRight},
                                              {"MiddleLeft", TextAnchor::MiddleLeft},
                                              {"MiddleCenter", TextAnchor::MiddleCenter},
                                              {"MiddleRight", TextAnchor::MiddleRight},
                                              {"LowerLeft", TextAnchor::LowerLeft},
                                              {"LowerCenter", TextAnchor::LowerCenter},
                                              {"LowerRight", TextAnchor::LowerRight}});
    // Graphic is left out, as it serves as the base of Image, RawImage and Text.
    r.registerComponent<Canvas>("Canvas");
    r.registerComponent<RectTransform>("RectTransform");
    r.registerComponent<Image>("Image");
    r.registerComponent<RawImage>("RawImage");
    r.registerComponent<Text>("Text");
    r.registerComponent<Button>("Button");
}

}  // namespace engine::ui
