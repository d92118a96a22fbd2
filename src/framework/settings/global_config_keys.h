/*
 * Names the entries of the global config as compile-time strings, so that code can share one
 * spelling of each key. Nothing here reads the config or checks that an entry exists. The string
 * is what a lookup has to match: editing it asks for a different entry, while renaming a constant
 * changes only the code. Being inline, each array is one object however many sources include it.
 */
#pragma once

namespace velmora {

// The keys of single numbers in the global config. The screw mode looks the same keys up in a table of its own.
namespace GlobalNumberConfigKey {
inline constexpr char new_user_coin[] = "InitCoin";
inline constexpr char new_user_key[] = "InitDeco";
// Same text as new_user_coin, so a lookup by either constant asks for "InitCoin"; new_user_smkey
// shares "InitDeco" with new_user_key in the same way. Editing one of a pair leaves the other on
// the old entry.
inline constexpr char new_user_smcoin[] = "InitCoin";
inline constexpr char new_user_smkey[] = "InitDeco";
inline constexpr char level_star[] = "level_star";
inline constexpr char fs_continue_second[] = "fs_continue_second";
inline constexpr char fs_star_price[] = "fs_star_price";
inline constexpr char spin_unlock_saffrel_level[] = "spin_unlock_saffrel_level";
}  // namespace GlobalNumberConfigKey

// The keys of single texts in the global config.
namespace GlobalStringConfigKey {
inline constexpr char chapter_2d_img_path[] = "chapter_2d_img_path";
inline constexpr char chapter_prefab_path[] = "chapter_prefab_path";
inline constexpr char room_path[] = "room_path";
inline constexpr char item_path[] = "item_path";
inline constexpr char item_icon_path[] = "item_icon_path";
inline constexpr char scene_animatior_path[] = "scene_animatior_path";
inline constexpr char scene_gfx_path[] = "scene_gfx_path";
inline constexpr char room_animator_path[] = "room_animator_path";
inline constexpr char room_bgm_path[] = "room_bgm_path";
inline constexpr char portrait_path[] = "portrait_path";
inline constexpr char facebook_url_ios[] = "facebook_url_ios";
inline constexpr char facebook_url[] = "facebook_url";
inline constexpr char facebook_page_id[] = "facebook_page_id";
inline constexpr char gpstore_url[] = "gpstore_url";
inline constexpr char appstore_url[] = "appstore_url";
inline constexpr char notification_time[] = "notification_time";
inline constexpr char notification_days[] = "notification_days";
inline constexpr char link_fb_reward[] = "link_fb_reward";
// The constant and its key differ: the config entry is "link_apple_reward".
inline constexpr char bind_apple_reward[] = "link_apple_reward";
inline constexpr char clean_icon_path[] = "clean_icon_path";
inline constexpr char room_rv_reward[] = "room_rv_reward";
inline constexpr char like_us_facebook_url[] = "like_us_facebook_url";
inline constexpr char amazonstore_url[] = "amazonstore_url";
inline constexpr char MoreGames_Url_Android[] = "MoreGames_Url_Android";
inline constexpr char MoreGames_Url_ios[] = "MoreGames_Url_ios";
}  // namespace GlobalStringConfigKey

}  // namespace velmora
