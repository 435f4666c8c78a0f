// qv_content: builds the game's six packages, the save file and a default
// settings file from the text sources under content/, drawing every picture
// and synthesising every sound on the way; or lists the entries the game asks
// for that a built media folder lacks.
//
//   qv_content build <content dir> <media dir> <run dir>
//   qv_content missing <media dir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "EntityArt.h"
#include "MemorySource.h"
#include "LevelArt.h"
#include "MenuArt.h"
#include "MissingEntries.h"
#include "OggWriter.h"
#include "PackageWriter.h"
#include "PngWriter.h"
#include "Synth.h"
#include "UiArt.h"
#include "engine/SaveData.h"

namespace fs = std::filesystem;

namespace {
// Levels open on the world maps: 0 to 12, so the cursor reaches every
// demonstration level (the last is level 12, node 0 of the third world).
const int kUnlockedLevels = 13;

// Each name is both the key given to Synth and the stem of the entry. An effect that Synth does
// not know would still be encoded, as a stream without samples.
const char* kMusic[] = {"menu", "world1", "world2", "world3", "boss1", "boss2", "boss3"};
const char* kEffects[] = {"coin", "ammo", "hit", "enemy_shot", "door", "splash", "freeze", "shield", "switch", "win"};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes beside the target and then renames, so the target is replaced in one step instead of
// being overwritten piecemeal.
void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    fs::path tmp = p;
    tmp += ".tmp";
    {
        // The enclosing block closes the stream before the rename, which Windows can refuse for an
        // open file.
        std::ofstream out(tmp, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, p);
}

// Directory iteration has no fixed order; sorting makes the files come in the same order at each
// run.
std::vector<fs::path> SortedFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// generic_string gives forward slashes on every platform, and the callers split entries at '/'.
std::string Entry(const fs::path& root, const fs::path& file) { return fs::relative(file, root).generic_string(); }

// Gathers the content in memory before anything reaches the disk. Each entry goes both to its
// package and to source, so the check for missing entries can run on exactly what would be packed.
class Builder {
public:
    explicit Builder(const fs::path& content) : content(content) {}

    // PNG data is already deflated, so it is stored as it is; Text asks for compression.
    void Picture(const std::string& package, const std::string& name, const Image& img) {
        Put(package, name, EncodePNG(img), false);
    }
    void Text(const std::string& package, const std::string& name, const std::string& text) { Put(package, name, text, true); }

    void Entities() {
        fs::path root = content / "entity";
        for (const fs::path& file : SortedFiles(root)) {
            // The kind is the first folder: "piranha/config.ini" gives "piranha".
            std::string entry = Entry(root, file), kind = entry.substr(0, entry.find('/'));
            std::string text = ReadFile(file);
            // A template for six skins: it is stored as player1.ini to player6.ini, each with a
            // left and a right death strip, and not under its own name.
            if (file.filename() == "player.ini") {
                int frames = 0, w = 0, h = 0, fps = 0;
                if (std::sscanf(text.c_str(), "%d,%d,%d,%d", &frames, &w, &h, &fps) != 4 || frames < 1)
                    throw std::runtime_error(entry + ": expected frames,width,height,fps");
                for (int skin = 1; skin <= 6; ++skin) {
                    std::string n = std::to_string(skin);
                    Text("entity", kind + "/player" + n + ".ini", text);
                    Picture("entity", kind + "/l_player" + n + "_death.png", EntityArt::PlayerEnd(kind, skin, true, frames, w, h));
                    Picture("entity", kind + "/r_player" + n + "_death.png", EntityArt::PlayerEnd(kind, skin, false, frames, w, h));
                }
                continue;
            }
            Text("entity", entry, text);
            if (file.filename() == "config.ini") Strips(kind, text);
        }
    }

    void Levels() {
        fs::path root = content / "level";
        for (const fs::path& file : SortedFiles(root)) {
            std::string entry = Entry(root, file);
            Text("level", entry, ReadFile(file));
            if (file.filename() != "Config.xml") continue;
            std::string dir = entry.substr(0, entry.find('/'));
            // Skips five characters, so a folder named "level12" gives 12; the folder's name must
            // be at least that long.
            int number = std::atoi(dir.c_str() + 5);
            LevelShape shape = LevelArt::Read(number, ReadFile(file));
            Picture("level", dir + "/background.png", LevelArt::Background(shape));
            Image scenery = LevelArt::Scenery(shape);
            // Rounds up so a partial tile at the edge still counts: a width of 3000 gives (3000 +
            // 1279) / 1280 = 3 columns.
            int cols = (shape.width + 1279) / 1280, rows = (shape.height + 719) / 720;
            // Tiles are numbered from 1, row by row: with three columns, the first tile of the
            // second row is skin4.
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    Picture("level", dir + "/skin/skin" + std::to_string(r * cols + c + 1) + ".png",
                            scenery.crop(c * 1280, r * 720, 1280, 720));
        }
    }

    void Menus() {
        for (auto& [name, img] : MenuPictures()) Picture("menu", name, img);
        for (auto& [name, img] : UiPictures()) Picture("ui", name, img);
    }

    void Sounds() {
        for (const char* m : kMusic) Put("music", std::string(m) + ".ogg", EncodeOgg(Synth::Music(m), Synth::kRate), false);
        Put("music", "entity/piranha/shoot.ogg", EncodeOgg(Synth::Effect("shoot"), Synth::kRate), false);
        Put("music", "entity/piranha/empty.ogg", EncodeOgg(Synth::Effect("empty"), Synth::kRate), false);
        for (const char* e : kEffects) Put("music", std::string("sfx/") + e + ".ogg", EncodeOgg(Synth::Effect(e), Synth::kRate), false);
    }

    void Shaders() {
        fs::path root = content / "shader";
        for (const fs::path& file : SortedFiles(root)) Text("shader", Entry(root, file), ReadFile(file));
    }

    // Each package is finished under a temporary name before it takes its place, so an error
    // leaves that package's old file as it was. Packages already renamed by then stay replaced.
    void Write(const fs::path& media) {
        for (auto& [name, pkg] : packages) {
            fs::path out = media / (name + ".pkg");
            fs::path tmp = out;
            tmp += ".tmp";
            fs::create_directories(media);
            pkg.Write(tmp.string());
            fs::rename(tmp, out);
        }
    }

    const MemorySource& Source() const { return source; }

private:
    // Every entry passes through here, which keeps the packages and source in step.
    void Put(const std::string& package, const std::string& name, const std::string& bytes, bool compress) {
        packages[package].Add(name, bytes, compress);
        source.Add(package, name, bytes);
    }

    // Draws every strip that a "config.ini" names, at the frame count and size it gives.
    void Strips(const std::string& kind, const std::string& text) {
        std::istringstream in(text);
        std::string line;
        std::vector<std::string> lines;
        while (in >> line) lines.push_back(line);
        // The first eight tokens are not strips. After them, a picture name is followed by its
        // size token, while a token starting with NULL stands alone. For "wait.png", "4,48,36,8",
        // "NULL", the first is drawn as four frames of 48 x 36, the extra ++i steps over the
        // numbers, and NULL is skipped.
        for (size_t i = 8; i < lines.size(); ++i) {
            if (lines[i].compare(0, 4, "NULL") == 0) continue;
            int frames = 0, w = 0, h = 0, fps = 0;
            if (i + 1 >= lines.size() || std::sscanf(lines[i + 1].c_str(), "%d,%d,%d,%d", &frames, &w, &h, &fps) != 4)
                throw std::runtime_error(kind + "/config.ini: " + lines[i] + " needs frames,width,height,fps");
            std::string name = kind + "/" + lines[i];
            // A picture named more than once is drawn only the first time, at the size given
            // there.
            if (!packages["entity"].Has(name)) {
                std::string stem = lines[i].substr(0, lines[i].rfind('.'));
                Picture("entity", name, EntityArt::Strip(kind, stem, frames, w, h));
            }
            ++i;
        }
    }

    fs::path content;
    std::map<std::string, PackageWriter> packages;
    MemorySource source;
};

// The result doubles as the exit code: 0 when nothing is missing, 1 otherwise.
int Missing(const std::vector<std::string>& missing) {
    for (const std::string& m : missing) std::cout << "missing " << m << "\n";
    return missing.empty() ? 0 : 1;
}

// The check must follow all five filling steps, or it would report entries not yet made, and come
// before Write, so that incomplete content leaves the media folder untouched.
int Build(const fs::path& content, const fs::path& media, const fs::path& run) {
    Builder b(content);
    b.Entities();
    b.Levels();
    b.Menus();
    b.Sounds();
    b.Shaders();
    if (Missing(MissingEntries(b.Source())) != 0) {
        std::cerr << "qv_content: the content lacks entries the game asks for\n";
        return 1;
    }
    b.Write(media);
    // One zero for each open level, in step with the count passed to Encode.
    std::vector<int32_t> values(kUnlockedLevels, 0), coins(kUnlockedLevels, 0);
    WriteFile(media / "savedata" / "memory.sav", SaveData::Encode(kUnlockedLevels, values, coins));
    // The save file above is rewritten by each successful build, but existing settings are kept;
    // the default is copied only when the run folder has none.
    if (!fs::exists(run / "Config.xml")) WriteFile(run / "Config.xml", ReadFile(content / "Config.xml"));
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    try {
        // Exit codes are 0 for success, 1 for an error or missing entries, and 2 for wrong
        // arguments.
        if (argc == 5 && std::strcmp(argv[1], "build") == 0) return Build(argv[2], argv[3], argv[4]);
        // Runs the same check as a build, but on packages loaded from the media folder.
        if (argc == 3 && std::strcmp(argv[1], "missing") == 0) return Missing(MissingEntries(LoadPackages(argv[2])));
    } catch (const std::exception& e) {
        std::cerr << "qv_content: " << e.what() << "\n";
        return 1;
    }
    std::cerr << "usage: qv_content build <content dir> <media dir> <run dir>\n"
                 "       qv_content missing <media dir>\n";
    return 2;
}
