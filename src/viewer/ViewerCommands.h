#pragma once

#include "viewer/ViewerContext.h"

// The viewer commands of the main window: opening a viewer for a shown
// picture and closing every viewer.  The viewers it opens, and the slide
// show's, work on it as their ViewerContext.
class ViewerCommands : public ViewerContext {
    Q_OBJECT
public:
    using ViewerContext::ViewerContext;

    // Opens a new viewer window for the picture of cell N.
    void ShowView(int N);
    // Closes every open viewer window.
    void ViewClose();
};
