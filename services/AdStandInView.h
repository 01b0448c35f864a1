#pragma once
// Our own drawing of an advertisement where no advertisement network is: a labelled overlay in
// front of every screen, either a strip of a given pixel height along the top or the bottom edge,
// or the whole screen. The overlay node is persistent and made on first use.
#include <string>

#include "engine/Node.h"

class AdStandInView {
public:
    enum class Place { bottom, top, full };

    // Shows (or moves) the overlay named nodeName with the label; heightPx counts for strips.
    static engine::Node* Show(const std::string& nodeName, Place place, float heightPx, const std::string& label);
    static void Hide(const std::string& nodeName);
    // The overlay is shown.
    static bool Shown(const std::string& nodeName);
};
