/*
 * Defines the label, colour and result-text tables and reads the server and updater settings from
 * the settings store. The getters cache nothing here: each call asks the store again, and numbers
 * outside their range fall back to the default. applyHostSettings gathers the gate and
 * cross-server values through those same getters and hands them to NetConfig, while the updater's
 * settings are not part of that step.
 */
#include "app/GameConstants.h"

#include "net/NetConfig.h"
#include "platform/SettingsStore.h"

// Entries 5 to 10 repeat arrQualityName from index 1 on, so quality q from 1 to 6 has its label at
// q + 4: quality 1 (绿) is index 5. The last entry has no quality beside it.
const char* const arrCardColorName[12] = {"默认", "C", "B", "A", "S", "绿", "蓝", "紫", "橙", "金", "红", "限"};

const char* const arrMatchStageName[10] = {"表演赛", "新秀赛", "季前赛", "常规赛",    "季后赛",
                                           "总决赛", "传奇赛", "传说赛", "传说赛 II", "神话赛"};

const char* const arrPosName[5] = {"控卫", "分卫", "小前", "大前", "中锋"};

const char* const arrLeagueName[4] = {"业余联赛", "大学联赛", "发展联盟", "职业联盟"};

const char* const arrSquadRoleName[4] = {"预备役", "替补", "首发", "MVP"};

const char* const arrQualityName[7] = {"灰", "绿", "蓝", "紫", "橙", "金", "红"};

// Runs in step with arrQualityName: index 4 is 橙 there and an orange here, so reordering one table
// means reordering the other.
const engine::Rgb arrQualityRGB[7] = {{196, 208, 215}, {174, 255, 0}, {78, 190, 255}, {238, 49, 255},
                                         {255, 156, 0},   {255, 252, 0}, {255, 45, 29}};

// Qualities 4 and 5 share their dark colour.
const engine::Rgb arrQualityDarkRGB[7] = {{48, 48, 48}, {39, 64, 14}, {1, 54, 99}, {70, 32, 97},
                                             {99, 43, 6},  {99, 43, 6},  {112, 0, 0}};

std::string GATE_HOST() {
    return engine::SettingsStore::getInstance()->getStringForKey("GATE_HOST", "");
}

std::string CROSS_HOST() {
    return engine::SettingsStore::getInstance()->getStringForKey("CROSS_HOST", "");
}

std::string VERSION_HOST() {
    return engine::SettingsStore::getInstance()->getStringForKey("VERSION_HOST", "");
}

std::string UPDATE_HOST() {
    return engine::SettingsStore::getInstance()->getStringForKey("UPDATE_HOST", "");
}

namespace {

unsigned secondsSetting(const char* key) {
    // The sign is tested before the cast, since a negative int would turn into a huge unsigned
    // wait. 30 stays 30, while 0 and -1 both give 15.
    const int value = engine::SettingsStore::getInstance()->getIntegerForKey(key, 15);
    return value > 0 ? static_cast<unsigned>(value) : 15u;
}

}  // namespace

unsigned UPDATE_CONNECT_TIMEOUT() {
    return secondsSetting("UPDATE_CONNECT_TIMEOUT");
}

unsigned UPDATE_STALL_TIMEOUT() {
    return secondsSetting("UPDATE_STALL_TIMEOUT");
}

std::string UPDATE_CA_FILE() {
    return engine::SettingsStore::getInstance()->getStringForKey("UPDATE_CA_FILE", "");
}

namespace {

int portSetting(const char* key, int fallback) {
    const int value = engine::SettingsStore::getInstance()->getIntegerForKey(key, fallback);
    // 65535 still passes; 0, -1 and 70000 give the fallback.
    return value > 0 && value <= 65535 ? value : fallback;
}

}  // namespace

int GATE_PORT() {
    return portSetting("GATE_PORT", 5577);
}

int CROSS_PORT() {
    return portSetting("CROSS_PORT", 5599);
}

void applyHostSettings() {
    NetConfig::setGateHost(GATE_HOST());
    NetConfig::setCrossHost(CROSS_HOST());
    NetConfig::setGatePort(GATE_PORT());
    NetConfig::setNationalPort(CROSS_PORT());
}

// Replies pick an entry by position, so a text added or removed inside a block shifts all later
// blocks. Rename status 3 reads index 15 + 3 = 18, 名字超长或太短.
const char* const arrResultText[kResultTextCount] = {
    "验证失败1:没有对应的物品",
    "验证失败2:物品不能使用",
    "验证失败3:物品类型错误",
    "验证失败4:球队名长度错误",
    "创建失败5,球队名重复",
    "创建失败6,名字含有敏感字",
    "验证失败7:道具数量不足",
    "验证失败8:无法修改成相同的名字",
    "创建成功",
    "球员名称长度不对",
    "名字中有敏感字",
    "已经生成生涯球员",
    "名字有特殊符号",
    "球员卡库剩余空间不足10个",
    "选择的球员ID不是生涯模板球员",
    "修改成功",
    "没有创建生涯球员",
    "道具数量不足",
    "名字超长或太短",
    "只能存在字母数字和汉字",
    "名字存在敏感字",
    "不在生涯模式",
    "修改成功",
    "没有创建生涯球员",
    "道具数量不足",
    "位置没有发生变化",
    "替换球员id错误",
    "替换球员不能担当该位置",
    "替换球员在5v5中",
    "替换球员在3v3中",
    "替换球员在捐献中",
    "替换球员不能为集训百搭",
    "替换球员不是自己的卡",
    "阵容中有同名替换球员",
    "替换球员在生涯阵容中",
    "传入的改变位置不正确",
    "生涯球员在5v5中",
    "生涯球员在3v3中",
    "生涯球员在捐献中",
    "不在生涯模式",
    "特训中不能换位置",
    "换上球员等级过高",
    "整形成功",
    "没有生涯球员",
    "道具数量不足",
    "不在生涯模式"};
