#pragma once
// The platform's share function: hands a text, a link and an image to other applications. Here
// each share is written as one numbered entry of the "outbox" folder of the data folder
// ("outbox/0001/text.txt", "link.txt" and a copy of the image as "image.png" when one is given),
// where the player, a script or a test can read it.
#include <string>

namespace engine {

class ShareSheet {
public:
    static constexpr const char* kOutbox = "outbox";

    // Writes the entry; false with the reason when it cannot. An image path that does not exist
    // is shared without the image.
    static bool Share(const std::string& text, const std::string& url, const std::string& imagePath,
                      std::string& error);
    // The folder of the entries: data folder + "/outbox".
    static std::string OutboxFolder();
};

}  // namespace engine
