#pragma once
// A promotion tile: shows the picture of one promoted app (entry `CpID` of the manager's list)
// and opens its link when tapped. The tile stays hidden, its button not interactable, until the
// picture has arrived; a picture the manager already holds shows at once, with no request.

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "services/online/PromotionPicture.h"

class LoadCp : public engine::Component {
public:
    int CpID = 0;
    /// The picture element; it carries the tile's button and a first child (the caption) shown
    /// with the picture.
    engine::Ref<PromotionPicture> YourRawImage;

    void onStart() override;

    /// UI action of the tile's button: opens the entry's link and reports it.
    void OpenLink();

    static void describe(engine::Schema<LoadCp>& s);

private:
    void display();
    void requestPicture();
    void requestLink();
};
