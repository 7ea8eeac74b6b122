/*
 * Holds a recorded run as data, converts it to and from JSON text, and puts its starting state and
 * input back into the engine. Saving goes through ToJson to an atomic file write; loading reads
 * the file and passes the text to FromJson, where helpers check values and throw, and one handler
 * turns the failure into a CommandError. ToJson and FromJson mirror each other: events, frames,
 * clock and screen sizes are arrays read by position, so a change to one side needs the same
 * change on the other. For playback, CheckLevel compares the level text, ApplySettings writes the
 * save and tuning to storage, StartScreenChange restores a transition, and ReplayFrame::Apply
 * feeds in one frame.
 */
#include "app/Replay.h"

#include "app/Command.h"
#include "app/CommandFiles.h"
#include "app/JsonFault.h"
#include "engine/anim/Animator.h"
#include "engine/core/KeyValueStore.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/serial/AtomicFileWriter.h"
#include "engine/serial/JsonNumber.h"
#include "game/context/GameSettings.h"
#include "game/progress/SaveData.h"
#include "game/progress/SaveDataSerializer.h"
#include "game/screens/ScreenManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <tuple>

namespace app
{

namespace
{
using Json = nlohmann::ordered_json;
using Type = engine::InputEvent::Type;

// Replays are at most a few minutes of frames; this keeps a wrong argument out.
constexpr std::size_t MAX_REPLAY_BYTES = 64u * 1024u * 1024u;

// Used in both directions, by EventToJson and EventFromJson. A type without an entry is written
// with an empty name, which EventFromJson then refuses, so a new event type needs a line here. The
// names are part of the file format: renaming one makes existing recordings unreadable.
const std::vector<std::pair<Type, const char*>>& TypeNames()
{
    static const std::vector<std::pair<Type, const char*>> s_names = {
        {Type::FingerDown, "finger_down"},     {Type::FingerMove, "finger_move"},
        {Type::FingerUp, "finger_up"},         {Type::FingerCancel, "finger_cancel"},
        {Type::MouseButtonDown, "mouse_down"}, {Type::MouseButtonUp, "mouse_up"},
        {Type::MouseMove, "mouse_move"},       {Type::MouseWheel, "wheel"},
        {Type::KeyDown, "key_down"},           {Type::KeyUp, "key_up"},
        {Type::CancelAll, "cancel_all"},
    };
    return s_names;
}

// nlohmann converts 1e30 to an int by a plain cast, out of range; every number is checked first.
int Int(const Json& p_json)
{
    if (auto value = engine::JsonNumber::ToInt(p_json))
        return *value;
    throw std::invalid_argument("a whole number is out of range: " + p_json.dump());
}

std::int64_t Int64(const Json& p_json)
{
    if (auto value = engine::JsonNumber::ToInt64(p_json))
        return *value;
    throw std::invalid_argument("a whole number is out of range: " + p_json.dump());
}

// Frame counts: a long, which is 32 bits in the browser build.
long Long(const Json& p_json)
{
    std::int64_t value = Int64(p_json);
    // Where long has 64 bits this test cannot fail. With 32 bits, 3000000000 passes Int64 but is
    // refused here instead of being cut down by the cast.
    if (value < std::numeric_limits<long>::min() || value > std::numeric_limits<long>::max())
        throw std::invalid_argument("a whole number is out of range: " + p_json.dump());
    return static_cast<long>(value);
}

float Float(const Json& p_json)
{
    if (auto value = engine::JsonNumber::ToFloat(p_json))
        return *value;
    throw std::invalid_argument("a number is out of range: " + p_json.dump());
}

// Writes eight slots in a fixed order whatever the event type, because EventFromJson demands
// exactly eight and reads them by index. The key is stored as its enum number, so reordering
// KeyCode would change what recorded keys mean.
Json EventToJson(const engine::InputEvent& p_event)
{
    const char* name = "";
    for (const auto& [type, text] : TypeNames())
        if (type == p_event.type)
            name = text;
    return Json::array({name, p_event.finger, p_event.position.x, p_event.position.y, p_event.button,
                        static_cast<int>(p_event.key), p_event.wheel.x, p_event.wheel.y});
}

engine::InputEvent EventFromJson(const Json& p_json)
{
    // The shape is checked before any slot is read, so the string conversions in the loop below
    // cannot meet a wrong type.
    if (!p_json.is_array() || p_json.size() != 8 || !p_json[0].is_string())
        throw std::invalid_argument("an event is not [type, finger, x, y, button, key, wheel x, wheel y]");
    engine::InputEvent event;
    bool known = false;
    for (const auto& [type, text] : TypeNames())
        if (p_json[0].get<std::string>() == text)
        {
            event.type = type;
            known = true;
        }
    if (!known)
        throw std::invalid_argument("unknown event type \"" + p_json[0].get<std::string>() + "\"");
    event.finger = Int64(p_json[1]);
    event.position = {Float(p_json[2]), Float(p_json[3])};
    event.button = Int(p_json[4]);
    int key = Int(p_json[5]);
    // The range is tested on the int, before the cast to the enum. COUNT itself is refused, since
    // it is one past the last accepted code.
    if (key < 0 || key >= static_cast<int>(engine::KeyCode::COUNT))
        throw std::invalid_argument("key code " + std::to_string(key) + " out of range");
    event.key = static_cast<engine::KeyCode>(key);
    event.wheel = {Float(p_json[6]), Float(p_json[7])};
    return event;
}

// The save file's bytes as hexadecimal digits.
std::string SaveText(const std::vector<std::uint8_t>& p_bytes)
{
    static const char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(p_bytes.size() * 2);
    for (std::uint8_t byte : p_bytes)
    {
        // The high four bits come first: byte 167 gives 167 >> 4 = 10, 'a', then 167 & 15 = 7, so
        // "a7". SaveBytes reads the pairs in the same order.
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 15];
    }
    return text;
}

// Reverses SaveText. An empty string gives an empty vector, which stands for no recorded save; a
// value that is not a string throws in get_ref.
std::vector<std::uint8_t> SaveBytes(const Json& p_json)
{
    const std::string& text = p_json.get_ref<const std::string&>();
    // Two digits make a byte, so an odd length cannot be right. The size limit is tested before
    // the vector is allocated.
    if (text.size() % 2 != 0 || text.size() / 2 > game::SaveDataSerializer::MAX_FILE_BYTES)
        throw std::invalid_argument("the recorded save is not a save file's hexadecimal digits");
    std::vector<std::uint8_t> bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        auto [end, error] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, bytes[i], 16);
        // Both tests are needed: "g1" gives an error at once, while "1g" reads 1 without an error
        // but stops one character early.
        if (error != std::errc{} || end != text.data() + 2 * i + 2)
            throw std::invalid_argument("the recorded save is not a save file's hexadecimal digits");
    }
    // Called only for the exception it may raise; the result is dropped and the raw bytes are
    // kept, because ApplySettings writes them out unchanged.
    if (!bytes.empty())
        game::SaveDataSerializer::Deserialize(bytes); // a save that does not read is no replay's
    return bytes;
}

// Shared by the recording's starting size and the size changes of single frames. Each side may be
// 1 to 16384 inclusive; a missing element throws in at().
std::pair<int, int> ScreenSize(const Json& p_json)
{
    std::pair<int, int> size{Int(p_json.at(0)), Int(p_json.at(1))};
    if (size.first < 1 || size.second < 1 || size.first > 16384 || size.second > 16384)
        throw std::invalid_argument("screen size out of range");
    return size;
}

std::uint64_t TraceHash(const Json& p_json)
{
    const std::string& text = p_json.get_ref<const std::string&>();
    std::uint64_t hash = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hash, 16);
    // The length must match the zero-padded form HashText writes. "ff" would parse to 255 without
    // an error, yet is refused for having two digits; 16 digits fill 64 bits exactly, so a longer
    // text is never accepted.
    if (text.size() != 16 || error != std::errc{} || end != text.data() + text.size())
        throw std::invalid_argument("a frame's hash is not 16 hexadecimal digits: " + p_json.dump());
    return hash;
}

double FiniteSeconds(const Json& p_json)
{
    double value = p_json.get<double>();
    // Zero is allowed. A null, which is how the JSON library writes NaN or infinity, already
    // throws in get<double>.
    if (!std::isfinite(value) || value < 0.0)
        throw std::invalid_argument("a frame time is not a number of seconds from 0");
    return value;
}
} // namespace

// Pause and focus changes go first, then the screen size, then the input, so the events are
// injected with the frame's new size already set. Each list keeps its recorded order. The frame's
// seconds and traceHash are not used here and are left to the caller.
void ReplayFrame::Apply(engine::Engine& p_engine) const
{
    for (const auto& [kind, value] : application)
    {
        if (kind == engine::Engine::ApplicationEvent::Pause)
            p_engine.SendApplicationPause(value);
        else
            p_engine.SendApplicationFocus(value);
    }
    if (screen)
        p_engine.GetSubsystem<engine::RenderSystem>().SetVirtualScreenSize(screen->first, screen->second);
    engine::Input& input = p_engine.GetSubsystem<engine::Input>();
    for (const engine::InputEvent& event : events)
        input.Inject(event);
}

// This is 64-bit FNV-1a: each byte is XORed in before the multiplication, and the unsigned
// wraparound is part of the algorithm. Reading bytes as unsigned char keeps values above 127 from
// being sign-extended, which would change the hash. Empty text gives the starting value.
std::uint64_t Replay::Hash(std::string_view p_text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : p_text)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Replay::HashText(std::uint64_t p_hash)
{
    // Sixteen digits and the terminator. The padding is required by TraceHash: 255 becomes
    // "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(p_hash));
    return text;
}

// The names are the keys ApplySettings later writes to the key-value store. The two margins travel
// as floats like the rest, and ApplySettings picks them out by name to store them as integers, so
// another integer setting has to be added in both places.
std::vector<std::pair<std::string, float>> Replay::CurrentTuning(engine::Engine& p_engine)
{
    const game::GameSettings& settings = game::GameSettings::Instance(p_engine);
    return {{"Acceleration", settings.m_Acceleration},
            {"MaxVelocity", settings.m_MaxVelociy},
            {"MaxVelocityFloor", settings.m_MaxVelocityOnFloor},
            {"GravityRate", settings.m_GravityRate},
            {"LineLifetime", settings.m_LineLifetime},
            {"LineDistance", settings.m_LineDistanceTreshold},
            {"RampForce", settings.m_RampForce},
            {"CamOffset", settings.m_CamOffset},
            {"MarginTop", static_cast<float>(settings.m_MarginTop)},
            {"MarginBottom", static_cast<float>(settings.m_MarginBottom)}};
}

std::string Replay::ToJson() const
{
    Json tuningJson = Json::object();
    for (const auto& [key, value] : tuning)
        tuningJson[key] = value;
    Json framesJson = Json::array();
    for (const ReplayFrame& frame : frames)
    {
        Json events = Json::array();
        for (const engine::InputEvent& event : frame.events)
            events.push_back(EventToJson(event));
        // A frame is [seconds, events, hash], with a fourth element only when the window changed.
        // FromJson tells the two forms apart by the array's size.
        Json entry = Json::array({frame.seconds, std::move(events), HashText(frame.traceHash)});
        // Changes to the window are rare: a frame names them only when there were some.
        Json window = Json::object();
        if (!frame.application.empty())
        {
            Json application = Json::array();
            for (const auto& [kind, value] : frame.application)
                application.push_back(Json::array(
                    {kind == engine::Engine::ApplicationEvent::Pause ? "pause" : "focus", value}));
            window["application"] = std::move(application);
        }
        if (frame.screen)
            window["screen"] = Json::array({frame.screen->first, frame.screen->second});
        if (!window.empty())
            entry.push_back(std::move(window));
        framesJson.push_back(std::move(entry));
    }
    // "frames" has to stay the last key: the ordered JSON type keeps insertion order, and the line
    // breaking below treats everything after it as frames. An empty resultState is written as
    // null, which FromJson reads as no result.
    Json json{{"replay", FORMAT},
              {"level", level},
              {"level_file", levelFile},
              {"level_hash", levelHash},
              {"screen", {screenWidth, screenHeight}},
              {"tuning", tuningJson},
              {"clock",
               {clock.time, clock.unscaledTime, clock.fixedTime, clock.fixedAccumulator, clock.timeScale,
                clock.frameCount}},
              {"loading_frames", loadingFrames},
              {"transition", {transitionState, transitionTime}},
              {"save", SaveText(save)},
              {"result", resultState.empty()
                             ? Json(nullptr)
                             : Json{{"state", resultState}, {"score", resultScore}, {"stars", resultStars}}},
              {"frames", std::move(framesJson)}};
    // One frame a line keeps the file readable and diffable.
    std::string text = json.dump();
    std::string out;
    out.reserve(text.size() + frames.size() * 2);
    // Searching from the back finds the real key. Quotes inside string values are escaped in the
    // dump, so a level name cannot imitate it. The key, colon and opening bracket are 10
    // characters, so copying that many leaves the scan just inside the list at depth 0.
    std::size_t framesAt = text.rfind("\"frames\":[");
    out.append(text, 0, framesAt + 10);
    int depth = 0;
    for (std::size_t i = framesAt + 10; i < text.size(); ++i)
    {
        char c = text[i];
        // depth++ runs on every '[', but only one met at depth 0 starts a line. In
        // [0.5,[["wheel",...]],"..."] the first bracket gets the break, and the events at depths 1
        // and 2 do not. The list's own closing bracket takes depth to -1, which is harmless as no
        // '[' follows. Counting works without parsing strings because those inside frames are
        // fixed names or hexadecimal digits.
        if (c == '[' && depth++ == 0)
            out += '\n';
        else if (c == ']')
            --depth;
        out += c;
    }
    out += '\n';
    return out;
}

Replay Replay::FromJson(const std::string& p_text, const std::string& p_source)
{
    Replay replay;
    try
    {
        Json json = Json::parse(p_text);
        if (!json.is_object() || !json.contains("replay"))
            throw std::invalid_argument("not a replay (no \"replay\" format number)");
        // The format is compared before any other field is read, so a file of another format is
        // reported as such and not as one with a missing key.
        if (json["replay"] != FORMAT)
            throw std::invalid_argument("replay format " + json["replay"].dump() + ", this build reads " +
                                        std::to_string(FORMAT));
        replay.level = json.at("level").get<std::string>();
        replay.levelFile = json.at("level_file").get<std::string>();
        replay.levelHash = json.at("level_hash").get<std::string>();
        std::tie(replay.screenWidth, replay.screenHeight) = ScreenSize(json.at("screen"));
        for (const auto& [key, value] : json.at("tuning").items())
            replay.tuning.emplace_back(key, Float(value));
        const Json& clock = json.at("clock");
        // The positions follow the clock array in ToJson: four doubles, then timeScale as a float
        // and frameCount as a long, both range-checked.
        replay.clock = {clock.at(0).get<double>(), clock.at(1).get<double>(), clock.at(2).get<double>(),
                        clock.at(3).get<double>(), Float(clock.at(4)),        Long(clock.at(5))};
        replay.loadingFrames = Long(json.at("loading_frames"));
        replay.transitionState = json.at("transition").at(0).get<std::string>();
        replay.transitionTime = Float(json.at("transition").at(1));
        replay.save = SaveBytes(json.at("save"));
        // With null the result fields keep their initial values.
        if (const Json& result = json.at("result"); !result.is_null())
        {
            replay.resultState = result.at("state").get<std::string>();
            replay.resultScore = Int(result.at("score"));
            replay.resultStars = Int(result.at("stars"));
        }
        for (const Json& frame : json.at("frames"))
        {
            ReplayFrame entry;
            entry.seconds = FiniteSeconds(frame.at(0));
            for (const Json& event : frame.at(1))
                entry.events.push_back(EventFromJson(event));
            entry.traceHash = TraceHash(frame.at(2));
            // The conditional makes a temporary in both cases, a copy of the fourth element or an
            // empty object, and binding it to a const reference keeps it alive for the rest of the
            // loop body.
            const Json& window = frame.size() > 3 ? frame.at(3) : Json::object();
            if (!window.is_object())
                throw std::invalid_argument("a frame's window changes are not an object");
            if (window.contains("screen"))
                entry.screen = ScreenSize(window.at("screen"));
            if (window.contains("application"))
                for (const Json& change : window.at("application"))
                {
                    const std::string& kind = change.at(0).get_ref<const std::string&>();
                    if (kind != "pause" && kind != "focus")
                        throw std::invalid_argument("unknown window change \"" + kind + "\"");
                    // Only the two names passed the test above, so whatever is not "pause" is
                    // "focus" here.
                    entry.application.emplace_back(kind == "pause" ? engine::Engine::ApplicationEvent::Pause
                                                                   : engine::Engine::ApplicationEvent::Focus,
                                                   change.at(1).get<bool>());
                }
            replay.frames.push_back(std::move(entry));
        }
    }
    catch (const std::exception& error)
    {
        // Failed checks and the JSON library's own errors, such as a missing key or a wrong type,
        // both arrive here. Callers thus get one exception type that names the source, and never a
        // half-filled replay.
        throw CommandError{p_source + ": not a readable replay (" + JsonFault(error) + ")"};
    }
    return replay;
}

void Replay::Save(const std::filesystem::path& p_file) const
{
    // The text is complete before the writer is called, so a failure while building it leaves
    // p_file untouched.
    std::string text = ToJson();
    try
    {
        engine::AtomicFileWriter::Write(
            p_file,
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    catch (const std::exception& error)
    {
        throw CommandError{p_file.string() + ": the replay cannot be written (" + error.what() + ")"};
    }
}

Replay Replay::Load(const std::filesystem::path& p_file)
{
    return FromJson(CommandFiles::Read(p_file, MAX_REPLAY_BYTES), p_file.string());
}

// A replay holds inputs, not the resulting motion, so on a changed level the same inputs could
// lead to a different run. The recorded hash is compared as text and must match exactly.
void Replay::CheckLevel(const std::string& p_levelText) const
{
    std::string hash = HashLevel(p_levelText);
    if (hash != levelHash)
        throw CommandError{"this replay of " + level + " was recorded on another version of " + levelFile +
                           " (recorded " + levelHash + ", now " + hash + "); it cannot be played back"};
}

void Replay::StartScreenChange(const engine::Engine& p_engine) const
{
    game::ScreenManager* screens = game::ScreenManager::Instance(p_engine);
    if (screens == nullptr)
        return;
    // The recorded animator state is played after StartLoadLevel, so it is the last thing this
    // method sets. A loadingFrames of 0 means no load is started, and an empty transitionState
    // leaves the animator as it is.
    if (loadingFrames > 0)
        screens->StartLoadLevel();
    engine::Animator* animator = screens->GetAnimator();
    if (animator != nullptr && !transitionState.empty())
        animator->Play(transitionState, transitionTime);
}

void Replay::ApplySettings(const engine::Storage& p_storage) const
{
    // With no recorded save nothing is written, and a save file already in the data directory
    // stays there.
    if (!save.empty())
    {
        try
        {
            engine::AtomicFileWriter::Write(p_storage.DataDir() / game::SaveData::SAVE_FILENAME, save);
        }
        catch (const std::exception& error)
        {
            throw CommandError{"the replay's save cannot be written (" + std::string(error.what()) + ")"};
        }
    }
    engine::KeyValueStore store = p_storage.OpenKeyValueStore();
    for (const auto& [key, value] : tuning)
    {
        // Margins were widened to float for the recording. lround takes the nearest integer, so
        // 11.9999 would give 12 where a plain cast gives 11.
        if (key == "MarginTop" || key == "MarginBottom")
            store.SetInt(key, static_cast<int>(std::lround(value)));
        else
            store.SetFloat(key, value);
    }
    store.Save();
}

} // namespace app
