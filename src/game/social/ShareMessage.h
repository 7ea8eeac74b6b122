#pragma once
// The fixed message and hashtags that go with a shared reward image.
#include <array>
#include <string>
#include <string_view>

namespace game
{

class ShareMessage
{
  public:
    static constexpr std::string_view MSG_FORMAT = "{0} {1}";
    static constexpr std::string_view MSG_LINE1 =
        "#Quillmere テーマ別活動にてBramblecodeチームが制作したランゲーム♪";
    static constexpr std::string_view MSG_PERFECT = "{0}のステージをパーフェクトクリアしました！";
    static constexpr std::string_view MSG_CLEAR = "{0}のステージをクリアしました！";
    static constexpr std::array<std::string_view, 2> HASHTAGS = {"#Pimbleroo", "#starwhistle"};

    /// The message without hashtags: the perfect-clear line for the special reward (type 1),
    /// the clear line otherwise, naming the character by p_displayName.
    static std::string PrepareMessage(std::string_view p_displayName, int p_rewardType);
    /// p_message followed by one space and each hashtag in order.
    static std::string AddHashtags(std::string_view p_message);
    /// Composite formatting of "{0}" and "{1}" ("{{" and "}}" stand for braces).
    static std::string Format(std::string_view p_format, std::string_view p_arg0,
                              std::string_view p_arg1 = {});
};

} // namespace game
