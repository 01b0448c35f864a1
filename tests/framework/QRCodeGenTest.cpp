/*
 * Turns texts into QR textures through QRCodeGen and its encoder, then reads the pictures back
 * with zbar to prove that they hold the same text. The encoder answers within the Encode call, so
 * the callback, m_tex and m_bFinished can be checked without a Step. A failed encoding takes
 * another path: the callback gets no texture and the message appears in the error dialog, which
 * therefore has to exist first.
 */
#include <zbar.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture.h"
#include "engine/ui/Text.h"
#include "framework/ErrorDlg.h"
#include "framework/QRCodeEncoder.h"
#include "framework/QRCodeGen.h"
#include "tests/support/TestWorld.h"

using engine::Node;

namespace {

// The text of the first QR symbol zbar finds in the picture, or none.
std::optional<std::string> Decode(const engine::Texture& tex) {
    using namespace zbar;
    const int w = tex.width(), h = tex.height();
    // One byte a pixel, taken from red alone, which is enough for a black and white code. Textures
    // count rows from the bottom, so in a picture 4 high row 0 here is read from row 3.
    std::vector<unsigned char> gray(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)  // zbar wants the top row first
        for (int x = 0; x < w; ++x) gray[static_cast<size_t>(y) * w + x] = tex.GetPixel32(x, h - 1 - y).r;
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    // ZBAR_NONE addresses every symbol type, so this has to come before QR is enabled; the other
    // way round it would switch QR off again.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    // The raw bytes: zbar would otherwise guess a legacy text encoding for non-ASCII data.
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, static_cast<unsigned>(w), static_cast<unsigned>(h));
    // With no cleanup handler zbar does not free the pixels. They stay with the vector, which
    // outlives the image.
    zbar_image_set_data(image, gray.data(), gray.size(), nullptr);
    std::optional<std::string> out;
    if (zbar_scan_image(scanner, image) > 0) {
        const zbar_symbol_t* s = zbar_image_first_symbol(image);
        // Copied by length, so a zero byte would not cut the text short, and before the image that
        // holds the symbol is destroyed.
        out = std::string(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return out;
}

// A QR component with its encoder, as the scene places them, and the error dialog.
class QRCode : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        dlg = ErrorDlg::CreateWithSceneData(Node::Create("Static"));
        Node* n = Node::Create("QRCodeGen");
        encoder = n->AddComponent<QRCodeEncoder>();
        gen = n->AddComponent<QRCodeGen>();
        // The encoder is joined by hand, before the Step in which the component starts.
        gen->m_qrcon = encoder;
        Step();
    }
    // The texts of the open error boxes.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        // Inactive nodes are searched too; the name check keeps the messages and leaves out other
        // labels.
        for (const engine::Text* t : dlg->m_canvas->GetComponentsInChildren<engine::Text>(true))
            if (t->node()->name() == "Text") out.push_back(t->text);
        return out;
    }
    ErrorDlg* dlg = nullptr;
    QRCodeEncoder* encoder = nullptr;
    QRCodeGen* gen = nullptr;
};

} // namespace

TEST_F(QRCode, StartMakesItTheInstance) { EXPECT_EQ(QRCodeGen::V, gen); }

TEST_F(QRCode, TheTextureReadsBackAsTheSameTextInTheSameFrame) {
    // The second text has a letter outside ASCII, two bytes in UTF-8, so it also checks that bytes
    // pass through unchanged.
    const std::string texts[] = {"HAMU-1234-ABCD", "a longer exchange code with spaces, commas and ümlauts: 0123456789"};
    for (const std::string& text : texts) {
        std::shared_ptr<engine::Texture> got;
        int calls = 0;
        gen->Encode(text, [&](std::shared_ptr<engine::Texture> t) {
            got = std::move(t);
            ++calls;
        });
        ASSERT_EQ(calls, 1) << "the encoder answers at once, so does the callback";
        ASSERT_NE(got, nullptr);
        // The callback gets the very object the component keeps, not a copy.
        EXPECT_EQ(got, gen->m_tex);
        EXPECT_TRUE(gen->m_bFinished);
        EXPECT_GE(got->width(), encoder->m_size);
        EXPECT_EQ(got->width(), got->height());
        EXPECT_EQ(Decode(*got), text);
    }
}

TEST_F(QRCode, TheFinishedNoticeStoresTheTextureOnTheRenderersMaterial) {
    auto tex = std::make_shared<engine::Texture>(4, 4);
    // Called directly, with no Encode before it, so the notice must also work when no callback is
    // waiting.
    gen->qrEncodeFinished(tex);
    EXPECT_TRUE(gen->m_bFinished);
    EXPECT_EQ(gen->m_tex, tex);
}

TEST_F(QRCode, ATextTooLongGivesTheCallbackWithoutTextureAndAnErrorLine) {
    // The largest QR code holds 2953 bytes, and lower-case letters have to be stored as bytes, so
    // 8000 cannot fit.
    const std::string tooLong(8000, 'x');
    int calls = 0;
    // Starts with a texture, so the null found later must have come from the callback.
    std::shared_ptr<engine::Texture> got = std::make_shared<engine::Texture>(1, 1);
    gen->Encode(tooLong, [&](std::shared_ptr<engine::Texture> t) {
        got = std::move(t);
        ++calls;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, nullptr);
    EXPECT_FALSE(gen->m_bFinished);
    EXPECT_EQ(Errors(), std::vector<std::string>{QRCodeGen::ENCODE_ERROR});
    Step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(QRCode, TheTestDisplayShowsTheCameraUntilBackIsPressed) {
    Node* camNode = Node::Create("QRCam");
    gen->m_cam = camNode->AddComponent<engine::Camera>();
    // Switched off first, so that EncodeTest can be seen to switch it on.
    camNode->SetActive(false);
    int backs = 0;
    gen->EncodeTest("TEST", [&] { ++backs; });
    EXPECT_TRUE(camNode->activeSelf());
    EXPECT_TRUE(gen->backButtonShown());
    EXPECT_TRUE(static_cast<bool>(gen->m_guifunc));
    EXPECT_EQ(std::string(QRCodeGen::BACK_LABEL), "\nB A C K\n");
    gen->PressBack();
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(camNode->activeSelf());
    EXPECT_FALSE(static_cast<bool>(gen->m_guifunc));
    // The first press emptied m_guifunc, so a second one does not call back again.
    gen->PressBack();
    EXPECT_EQ(backs, 1);
}
