#pragma once
// The platform's share function: hands a text, a link and an image to other applications. On a
// desktop the share sheet's place is the user's pictures folder: a shared image is kept there
// (PicturesFolder) as "hamster-<UTC time>.png" with its text and link beside it in a ".txt" of
// the same name, numbered when a name is taken, and a log line says where. Each share is also
// one numbered entry of the "outbox" folder of the data folder ("outbox/0001/text.txt",
// "link.txt" and the image as "image.png" when one is given), where a script or a test reads
// it. Every file is written atomically, so a crash never leaves half a picture.
#include <string>

namespace engine {

class ShareSheet {
public:
    static constexpr const char* kOutbox = "outbox";

    // Writes the entry and keeps the image; false with the reason when it cannot. An image path
    // that does not exist is shared without the image.
    static bool Share(const std::string& text, const std::string& url, const std::string& imagePath,
                      std::string& error);
    // The folder of the entries: data folder + "/outbox".
    static std::string OutboxFolder();
    // The folder the shared images are kept in.
    static std::string PicturesFolder();
};

}  // namespace engine
