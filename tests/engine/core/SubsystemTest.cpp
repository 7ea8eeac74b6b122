// Subsystems made while the engine walks the subsystems (game state is made on first use, and
// a hook's callback may be the first use): the walk goes on safely and the newcomers take part
// from the next walk on.
#include "engine/core/Subsystem.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<std::string> s_journal;

template <int N> class Late : public engine::Subsystem
{
  public:
    explicit Late(engine::Engine& p_engine) : Subsystem(p_engine) {}
    void Render() override { s_journal.push_back("late " + std::to_string(N)); }
};

// On its first render, makes enough subsystems that the engine's list grows past its room.
class Maker : public engine::Subsystem
{
  public:
    explicit Maker(engine::Engine& p_engine) : Subsystem(p_engine) {}
    void Render() override
    {
        s_journal.push_back("maker");
        if (m_made)
            return;
        m_made = true;
        MakeAll(std::make_integer_sequence<int, 40>{});
    }

  private:
    template <int... Ns> void MakeAll(std::integer_sequence<int, Ns...>)
    {
        (m_engine.GetSubsystem<Late<Ns>>(), ...);
    }
    bool m_made = false;
};
} // namespace

TEST(Subsystems, OnesMadeDuringAWalkJoinTheNextOne)
{
    s_journal.clear();
    engine::Engine engine;
    engine.SetRethrowCallbackErrors(true);
    engine.GetSubsystem<Maker>();
    engine.GetSubsystem<Late<99>>(); // walked after the maker, in the same walk
    engine.Tick(0.02);
    EXPECT_EQ(s_journal, (std::vector<std::string>{"maker", "late 99"}))
        << "the newcomers wait for the next frame";
    s_journal.clear();
    engine.Tick(0.02);
    ASSERT_EQ(s_journal.size(), 42u);
    EXPECT_EQ(s_journal[0], "maker");
    EXPECT_EQ(s_journal[1], "late 99");
    EXPECT_EQ(s_journal[2], "late 0");
    EXPECT_EQ(s_journal.back(), "late 39");
}
