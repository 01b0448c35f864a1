// UI templates built from text: a text that does not parse, or a node tree the builder refuses,
// fails with DataFileError naming the file and leaves nothing in the scene.
#include "engine/Node.h"
#include "engine/UiTemplate.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& world = fuzz::World();
    const size_t before = world.roots().size();
    try {
        engine::Node* root = engine::UiTemplate::InstantiateText(fuzz::Text(data, size), "UI/Fuzz.json");
        if (!root) fuzz::Finding("a template built nothing without an error");
        engine::Node::DestroyImmediate(root);
    } catch (const engine::DataFileError& e) {
        if (e.file() != "UI/Fuzz.json") fuzz::Finding("an error that names another file");
    }
    if (world.roots().size() != before) fuzz::Finding("a template left nodes in the scene");
    return 0;
}
