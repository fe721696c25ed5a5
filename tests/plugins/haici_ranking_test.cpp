// The order of TransHaici's answers over the full dictionary, both ways. English to Chinese:
// everyday English words and their inflected and British forms, each with the translations a
// bilingual dictionary would put first; most must come first, nearly all among the first three
// (the figures are in the plug-in's README).
// Chinese to English: everyday words and single characters, each with the meanings a bilingual
// dictionary would open with; nearly all must be the first sense, the one a click writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lookup/trans_base.h"
#include "platform/text/utf8.h"
#include "plugins/haici/english_key.h"
#include "tests/lookup/support/recording_window.h"
#include "tests/plugins/support/plugin_program_folder.h"

namespace zudu {
namespace {

using testing::kChinese;
using testing::kEnglish;

struct EverydayWord {
    const char16_t* English;
    std::vector<std::u16string> Expected;
};

const std::vector<EverydayWord>& EverydayWords() {
    static const std::vector<EverydayWord> words = {
        {u"bank", {u"银行"}},
        {u"fine",
         {u"好", u"细", u"罚款", u"精细", u"美好", u"优良", u"晴朗", u"纤细", u"不错", u"罚",
          u"细小", u"良好"}},
        {u"issue", {u"问题", u"发行", u"发布", u"议题", u"期", u"发出", u"颁发", u"发表", u"争议"}},
        {u"high", {u"高", u"高的", u"高度"}},
        {u"present",
         {u"礼物", u"现在", u"目前", u"出席", u"在场", u"呈现", u"提出", u"介绍", u"赠送", u"献",
          u"现", u"当前", u"提交", u"出示"}},
        {u"took",
         {u"拿", u"取", u"带", u"拿走", u"采取", u"花", u"乘", u"需要", u"拿取", u"带走", u"接受",
          u"占"}},
        {u"went", {u"去", u"走", u"离开"}},
        {u"colour", {u"颜色", u"色彩", u"色"}},
        {u"banks", {u"银行"}},
        {u"running",
         {u"跑", u"跑步", u"运行", u"运转", u"奔跑", u"经营", u"管理", u"流动", u"连续", u"运营",
          u"走"}},
        {u"children", {u"孩子", u"儿童", u"小孩", u"子女", u"孩子们", u"小孩子", u"儿女"}},
        {u"book", {u"书", u"书籍", u"本", u"预订", u"订", u"书本"}},
        {u"water", {u"水"}},
        {u"house", {u"房子", u"房屋", u"住宅", u"家", u"屋"}},
        {u"car", {u"汽车", u"车", u"小汽车", u"轿车", u"车辆"}},
        {u"eat", {u"吃", u"吃饭", u"进食"}},
        {u"drink", {u"喝", u"饮料", u"饮", u"喝酒"}},
        {u"big", {u"大", u"巨大", u"大的"}},
        {u"small", {u"小", u"细小", u"小的"}},
        {u"good", {u"好", u"良好", u"善", u"优良"}},
        {u"bad", {u"坏", u"不好", u"糟糕", u"差", u"恶劣"}},
        {u"new", {u"新", u"新的", u"崭新"}},
        {u"old", {u"老", u"旧", u"古老", u"老的", u"陈旧"}},
        {u"day", {u"天", u"日", u"白天", u"日子"}},
        {u"night", {u"夜", u"晚上", u"夜晚", u"夜间"}},
        {u"year", {u"年", u"年度"}},
        {u"woman", {u"女人", u"妇女", u"女子", u"女性"}},
        {u"dog", {u"狗", u"犬"}},
        {u"city", {u"城市", u"市", u"城"}},
        {u"country", {u"国家", u"国", u"乡村", u"农村"}},
        {u"money", {u"钱", u"金钱", u"货币"}},
        {u"work", {u"工作", u"劳动", u"干活", u"作品", u"起作用"}},
        {u"school", {u"学校", u"学院", u"学派"}},
        {u"friend", {u"朋友", u"友人"}},
        {u"food", {u"食物", u"食品", u"粮食"}},
        {u"love", {u"爱", u"爱情", u"热爱", u"喜爱"}},
        {u"happy", {u"快乐", u"幸福", u"高兴", u"开心", u"愉快"}},
        {u"beautiful", {u"美丽", u"漂亮", u"美", u"美好"}},
        {u"fast", {u"快", u"快速", u"迅速", u"禁食", u"快的"}},
        {u"cold", {u"冷", u"感冒", u"寒冷", u"冷淡"}},
        {u"walk", {u"走", u"散步", u"步行", u"走路", u"行走"}},
        {u"write", {u"写", u"书写", u"写作"}},
        {u"speak", {u"说", u"讲", u"说话", u"讲话"}},
        {u"buy", {u"买", u"购买", u"采购"}},
        {u"sell", {u"卖", u"出售", u"销售"}},
        {u"open", {u"开", u"打开", u"开放", u"公开", u"开启"}},
        {u"close", {u"关", u"关闭", u"近", u"接近", u"亲密", u"关上", u"闭", u"合"}},
        {u"light", {u"光", u"灯", u"轻", u"光线", u"点燃", u"亮", u"明亮", u"点", u"轻的"}},
        {u"right", {u"右", u"对", u"正确", u"权利", u"权", u"右边", u"正当"}},
        {u"left", {u"左", u"左边", u"剩下", u"剩余", u"离开", u"走了", u"左侧"}},
        {u"question", {u"问题", u"疑问", u"提问", u"问"}},
        {u"answer", {u"回答", u"答案", u"答复", u"答"}},
        {u"help", {u"帮助", u"帮忙", u"救命", u"帮", u"援助"}},
        {u"play",
         {u"玩", u"玩耍", u"演奏", u"播放", u"戏剧", u"打", u"踢", u"扮演", u"剧", u"玩儿"}},
        {u"teacher", {u"老师", u"教师"}},
        {u"doctor", {u"医生", u"大夫", u"博士", u"医师"}},
        {u"computer", {u"电脑", u"计算机"}},
        {u"letter", {u"信", u"字母", u"信件", u"函", u"书信"}},
        {u"room", {u"房间", u"室", u"空间", u"屋子", u"屋"}},
        {u"table", {u"桌子", u"表", u"表格", u"桌", u"台"}},
        {u"tree", {u"树", u"树木"}},
        {u"sun", {u"太阳", u"日", u"阳光"}},
        {u"river", {u"河", u"江", u"河流", u"川"}},
        {u"mice", {u"老鼠", u"鼠", u"鼠标"}},
        {u"better", {u"更好", u"较好", u"好", u"较", u"更"}},
        {u"bought", {u"买", u"购买", u"买了"}},
        {u"cities", {u"城市"}},
        {u"thought", {u"想", u"思想", u"认为", u"想法", u"思考", u"以为", u"思维", u"念头"}},
        {u"feet", {u"脚", u"英尺", u"足", u"尺"}},
        {u"women", {u"女人", u"妇女", u"女子", u"女性"}},
        {u"said", {u"说", u"讲", u"说道"}},
        {u"ate", {u"吃"}},
        {u"easy", {u"容易", u"简单", u"轻松", u"轻易"}},
        {u"important", {u"重要", u"重大"}},
        {u"change", {u"变化", u"改变", u"变", u"更改", u"零钱", u"换", u"转变", u"变更"}},
        {u"order",
         {u"命令", u"订单", u"顺序", u"次序", u"秩序", u"订购", u"点", u"令", u"定购", u"指令"}},
        {u"train", {u"火车", u"列车", u"训练", u"培训"}},
        {u"watch", {u"看", u"手表", u"观看", u"表", u"注视", u"看守", u"观察"}},
        {u"spring", {u"春天", u"春", u"弹簧", u"泉", u"春季", u"泉水"}},
        {u"kind", {u"种类", u"善良", u"种", u"类", u"和蔼", u"仁慈", u"亲切", u"好心"}},
        {u"state",
         {u"国家", u"状态", u"州", u"陈述", u"说明", u"声明", u"状况", u"国", u"邦", u"表明"}},
        {u"centre", {u"中心", u"中央", u"中间"}},
        {u"favourite", {u"最喜欢", u"喜爱", u"最爱", u"心爱", u"喜欢", u"偏爱", u"宠儿", u"所爱"}},
        {u"stopped", {u"停", u"停止", u"停下", u"阻止", u"停住", u"中止", u"停顿"}},
        {u"making", {u"做", u"制造", u"使", u"制作", u"作", u"造成", u"搞"}},
        {u"set",
         {u"设置", u"套", u"组", u"放", u"集合", u"设定", u"一套", u"安排", u"摆", u"放置",
          u"布置"}},
        {u"check", {u"检查", u"核对", u"支票", u"查", u"核查", u"检验", u"查看", u"查对"}},
        {u"store", {u"商店", u"店", u"储存", u"存储", u"存", u"储藏", u"仓库", u"贮存", u"储备"}},
        {u"court", {u"法院", u"法庭", u"宫廷", u"球场", u"庭院", u"院子"}},
        {u"road", {u"路", u"道路", u"公路", u"马路"}},
        {u"saw", {u"看见", u"看到", u"见到", u"锯", u"锯子", u"看"}},
        {u"gave", {u"给", u"给予", u"提供", u"送"}},
        {u"charge",
         {u"收费", u"充电", u"负责", u"指控", u"控告", u"冲锋", u"费用", u"要价", u"装填", u"电荷",
          u"主管", u"掌管", u"索价"}},
        {u"time", {u"时间", u"次", u"时候", u"时"}},
        {u"people", {u"人", u"人们", u"人民", u"民族"}},
        {u"way", {u"方法", u"路", u"道路", u"方式", u"办法", u"途径"}},
        {u"give", {u"给", u"给予", u"提供", u"送"}},
        {u"take", {u"拿", u"取", u"带", u"拿走", u"采取", u"花", u"乘", u"需要", u"接受"}},
        {u"make", {u"做", u"制造", u"使", u"制作", u"作", u"造成", u"搞"}},
        {u"see", {u"看", u"看见", u"看到", u"见到"}},
        {u"know", {u"知道", u"认识", u"了解", u"懂"}},
        {u"find", {u"找到", u"发现", u"找", u"发觉"}},
        {u"think", {u"想", u"认为", u"思考", u"觉得", u"以为"}},
        {u"hand", {u"手"}},
        {u"eye", {u"眼睛", u"眼", u"目"}},
        {u"head", {u"头", u"头部", u"首脑", u"领导", u"首"}},
        {u"face", {u"脸", u"面", u"面孔", u"面对", u"面部"}},
        {u"name", {u"名字", u"名称", u"姓名", u"名", u"命名"}},
        {u"word", {u"词", u"单词", u"字", u"话", u"词语"}},
        {u"life", {u"生活", u"生命", u"人生", u"一生"}},
        {u"world", {u"世界", u"天下"}},
        {u"mother", {u"母亲", u"妈妈", u"妈", u"母"}},
        {u"father", {u"父亲", u"爸爸", u"爸", u"父"}},
        {u"boy", {u"男孩", u"男孩子", u"少年", u"男生", u"小伙子"}},
        {u"girl", {u"女孩", u"女孩子", u"姑娘", u"少女", u"女生"}},
        {u"paper", {u"纸", u"纸张", u"论文", u"报纸", u"文件"}},
        {u"picture", {u"图片", u"照片", u"画", u"图画", u"图像", u"相片"}},
        {u"number", {u"数字", u"号码", u"数", u"数量", u"号"}},
        {u"hour", {u"小时", u"钟头"}},
        {u"week", {u"星期", u"周", u"礼拜"}},
        {u"game", {u"游戏", u"比赛", u"运动会"}},
        {u"phone", {u"电话", u"手机"}},
    };
    return words;
}

struct EverydayChineseWord {
    const char16_t* Chinese;
    // The English words the first meaning may open with, as the English index keys them.
    std::vector<std::string> Expected;
};

const std::vector<EverydayChineseWord>& EverydayChineseWords() {
    static const std::vector<EverydayChineseWord> words = {
        {u"还", {"still", "yet", "also"}},
        {u"高", {"high", "tall"}},
        {u"年", {"year"}},
        {u"国", {"country", "nation", "state"}},
        {u"水", {"water"}},
        {u"火", {"fire"}},
        {u"山", {"mountain", "hill"}},
        {u"金", {"gold", "metal", "money"}},
        {u"白", {"white"}},
        {u"黄", {"yellow"}},
        {u"马", {"horse"}},
        {u"方", {"square", "direction", "side", "method", "place"}},
        {u"周", {"week", "weekly", "circle", "circumference", "cycle"}},
        {u"都", {"all", "both"}},
        {u"张", {"open up", "spread", "open", "sheet", "stretch"}},
        {u"过", {"cross", "go over", "pass", "pass time", "experienced action marker"}},
        {u"和", {"and", "together with", "with"}},
        {u"说", {"speak", "talk", "say"}},
        {u"要", {"want", "need", "will"}},
        {u"打", {"hit", "beat", "strike"}},
        {u"报告", {"report"}},
        {u"的", {"of", "possessive particle", "'s"}},
        {u"了",
         {"completed action marker", "finish",
          "modal particle indicating change of state, situation now"}},
        {u"是", {"be", "is", "yes"}},
        {u"不", {"not", "no"}},
        {u"我", {"i", "me"}},
        {u"你", {"you"}},
        {u"他", {"he", "him"}},
        {u"她", {"she", "her"}},
        {u"们",
         {"plural marker for pronouns, and nouns referring to individuals", "plural marker"}},
        {u"在", {"at", "in", "be at", "exist", "be located", "be in"}},
        {u"有", {"have", "there is", "exist", "there are"}},
        {u"这", {"this"}},
        {u"上", {"on", "on top", "up", "above", "upon", "go up", "previous", "upper"}},
        {u"下", {"down", "below", "under", "go down", "next", "lower", "downwards"}},
        {u"大", {"big", "large", "great"}},
        {u"小", {"small", "little", "tiny"}},
        {u"人", {"person", "people", "man", "human"}},
        {u"天", {"day", "sky", "heaven"}},
        {u"地", {"earth", "ground", "land", "field"}},
        {u"日", {"sun", "day", "date"}},
        {u"月", {"moon", "month"}},
        {u"手", {"hand"}},
        {u"口", {"mouth"}},
        {u"心", {"heart", "mind"}},
        {u"门", {"door", "gate", "opening"}},
        {u"车", {"car", "vehicle"}},
        {u"家", {"home", "family", "house", "household"}},
        {u"学", {"learn", "study"}},
        {u"来", {"come"}},
        {u"去", {"go", "leave"}},
        {u"出", {"go out", "come out", "exit"}},
        {u"到", {"arrive", "reach", "to", "until"}},
        {u"看", {"see", "look", "look at", "watch"}},
        {u"听", {"listen", "hear"}},
        {u"吃", {"eat"}},
        {u"喝", {"drink"}},
        {u"走", {"walk", "go", "leave"}},
        {u"跑", {"run"}},
        {u"坐", {"sit"}},
        {u"想", {"think", "want", "miss", "wish", "would like"}},
        {u"知道", {"know"}},
        {u"好", {"good", "well"}},
        {u"多", {"many", "much", "a lot of", "more"}},
        {u"少", {"few", "little", "less"}},
        {u"长", {"long"}},
        {u"重", {"heavy", "serious"}},
        {u"得", {"obtain", "get", "gain", "must", "have to"}},
        {u"会", {"can", "be able to", "be possible", "will", "meeting"}},
        {u"能", {"can", "be able to", "may", "ability"}},
        {u"对", {"right", "correct", "towards", "to", "at", "for", "couple", "pair"}},
        {u"开", {"open", "start", "turn on", "drive", "operate"}},
        {u"关", {"close", "shut", "turn off"}},
        {u"发", {"send out", "send", "issue", "emit", "develop"}},
        {u"干", {"do", "work", "dry"}},
        {u"面", {"face", "side", "surface", "noodles", "flour"}},
        {u"后", {"back", "behind", "after", "later", "rear", "afterwards"}},
        {u"里", {"inside", "in", "interior", "lining"}},
        {u"台", {"platform", "stage", "station", "desk", "table", "terrace"}},
        {u"电话", {"telephone", "phone", "phone call", "telephone call"}},
        {u"电脑", {"computer"}},
        {u"工作", {"work", "job"}},
        {u"问题", {"question", "problem", "issue"}},
        {u"时间", {"time"}},
        {u"学生", {"student"}},
        {u"老师", {"teacher"}},
        {u"朋友", {"friend"}},
        {u"东西", {"thing", "stuff"}},
        {u"地方", {"place", "area", "space"}},
        {u"意思", {"meaning", "idea", "opinion"}},
        {u"中国", {"china"}},
        {u"银行", {"bank"}},
        {u"喜欢", {"like", "be fond of"}},
        {u"觉得", {"think", "feel"}},
        {u"已经", {"already"}},
        {u"因为", {"because", "owing to", "on account of"}},
        {u"所以", {"therefore", "so", "as a result"}},
        {u"但是", {"but", "however"}},
        {u"如果", {"if", "in case"}},
        {u"现在", {"now", "at present", "at the moment"}},
        {u"今天", {"today"}},
        {u"明天", {"tomorrow"}},
        {u"孩子", {"child", "children"}},
        {u"女人", {"woman"}},
        {u"男人", {"man"}},
        {u"水果", {"fruit"}},
        {u"飞机", {"airplane", "aeroplane", "plane", "aircraft"}},
        {u"学校", {"school"}},
        {u"医生", {"doctor"}},
        {u"身体", {"body", "health"}},
        {u"眼睛", {"eye"}},
        {u"头", {"head"}},
        {u"快", {"fast", "quick", "rapid", "quickly", "soon"}},
        {u"慢", {"slow"}},
        {u"新", {"new"}},
        {u"旧", {"old", "worn"}},
        {u"冷", {"cold"}},
        {u"热", {"hot", "heat"}},
        {u"钱", {"money", "coin"}},
        {u"书", {"book"}},
        {u"字", {"character", "word", "letter"}},
        {u"路", {"road", "path", "way"}},
        {u"花", {"flower", "spend", "blossom"}},
        {u"鸟", {"bird"}},
        {u"鱼", {"fish"}},
        {u"猫", {"cat"}},
        {u"狗", {"dog"}},
        {u"米", {"rice", "meter"}},
        {u"茶", {"tea"}},
        {u"饭", {"food", "meal", "cooked rice"}},
        {u"参加", {"participate", "take part", "join", "attend"}},
        {u"帮助", {"help", "assist", "aid"}},
        {u"开始", {"begin", "start", "beginning"}},
        {u"结束", {"end", "finish", "conclude", "termination"}},
        {u"了解", {"understand", "know", "find out"}},
        {u"发展", {"develop", "development", "growth"}},
        {u"经济", {"economy", "economic"}},
        {u"社会", {"society"}},
        {u"政府", {"government"}},
        {u"公司", {"company", "firm", "corporation"}},
        {u"文化", {"culture"}},
        {u"历史", {"history"}},
        {u"便宜", {"cheap", "inexpensive"}},
        {u"还是", {"or", "still", "nevertheless", "had better"}},
        {u"只", {"only", "merely", "just"}},
        {u"着", {"aspect particle indicating action in progress or ongoing state", "touch"}},
        {u"为", {"for", "because of", "to", "as", "act as", "be", "do"}},
        {u"给", {"give", "for", "to", "grant"}},
        {u"让", {"let", "allow", "make", "permit", "yield"}},
        {u"把", {"hold", "grasp", "handle"}},
        {u"被", {"quilt", "by", "passive marker"}},
        {u"从", {"from", "follow", "through"}},
    };
    return words;
}

// What a meaning opens with, as a reader sees it: "to speak; to talk" is "speak", "the body" is
// "body", "(completed action marker)" is "completed action marker".
std::string OpeningWords(const std::u16string& meaning) {
    const auto utf8 = text::ToUtf8(meaning);
    const auto firstPiece = utf8.substr(0, utf8.find(';'));
    auto key = haici::EnglishKey(firstPiece);
    if (key.empty()) {
        std::ranges::remove_copy_if(haici::LowerCase(firstPiece), std::back_inserter(key),
                                    [](char c) { return c == '(' || c == ')'; });
    }
    for (const std::string_view article : {"a ", "an ", "the "}) {
        if (key.starts_with(article))
            return key.substr(article.size());
    }
    return key;
}

// "structural particle" stands for "structural particle: used after a verb ...".
bool OpensWith(const std::string& opening, const std::string& expected) {
    return opening == expected ||
           (opening.starts_with(expected) &&
            std::string_view(" :,").find(opening[expected.size()]) != std::string_view::npos);
}

class HaiciRankingTest : public ::testing::Test {
  protected:
    void TearDown() override { testing::ResetLookupState(); }

    std::vector<std::u16string> Answers(const std::u16string& english) {
        return testing::SenseTexts(testing::LookUpWith(u"TransHaici", english, kEnglish, kChinese));
    }

    PMeanSecArr Meanings(const std::u16string& chinese) {
        return testing::LookUpWith(u"TransHaici", chinese, kChinese, kEnglish);
    }

    testing::PluginProgramFolder folder_;
};

TEST_F(HaiciRankingTest, EverydayTranslationsComeFirst) {
    std::size_t first = 0;
    std::size_t amongThree = 0;
    std::string others;
    std::string notAmongThree;
    for (const auto& word : EverydayWords()) {
        const auto answers = Answers(word.English);
        const auto expected = [&](const std::u16string& answer) {
            return std::ranges::find(word.Expected, answer) != word.Expected.end();
        };
        const auto three = answers.begin() + std::min<std::ptrdiff_t>(3, std::ssize(answers));
        if (!answers.empty() && expected(answers.front()))
            ++first;
        else
            others += " " + text::ToUtf8(word.English) + " " +
                      (answers.empty() ? std::string("-") : text::ToUtf8(answers.front()));
        if (std::any_of(answers.begin(), three, expected))
            ++amongThree;
        else
            notAmongThree += " " + text::ToUtf8(word.English);
    }
    const auto total = EverydayWords().size();
    RecordProperty("first", static_cast<int>(first));
    RecordProperty("among_three", static_cast<int>(amongThree));
    EXPECT_GE(first * 100, total * 85) << first << " of " << total << " first; others:" << others;
    EXPECT_GE(amongThree * 100, total * 90)
        << amongThree << " of " << total << " among three; others:" << notAmongThree;
}

TEST_F(HaiciRankingTest, InflectedAndBritishFormsFindTheirBaseWord) {
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"took", u"取"},      {u"went", u"去"},    {u"children", u"孩子"}, {u"colour", u"颜色"},
        {u"colours", u"颜色"}, {u"banks", u"银行"}, {u"running", u"跑"},    {u"realised", u"实现"}};
    for (const auto& [form, expected] : cases) {
        const auto answers = Answers(form);
        ASSERT_FALSE(answers.empty()) << text::ToUtf8(form);
        EXPECT_EQ(answers.front(), expected) << text::ToUtf8(form);
    }
}

TEST_F(HaiciRankingTest, ShortPhrasesAnswerTheirHeadWord) {
    // "to charge a fee", "to be in charge of", "electric charge", "a man; a male".
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"charge", u"收费"}, {u"charge", u"负责"}, {u"charge", u"电荷"}, {u"man", u"男人"}};
    for (const auto& [english, chinese] : cases) {
        const auto answers = Answers(english);
        EXPECT_NE(std::ranges::find(answers, chinese), answers.end())
            << text::ToUtf8(english) << " lacks " << text::ToUtf8(chinese);
    }
}

TEST_F(HaiciRankingTest, SurnamesVariantsAndLiteraryWordsComeAfterTheEverydayWord) {
    // "banks" is also the surname 班克斯, "high" the literary 亢 and 崇.
    for (const std::u16string word : {u"banks", u"high"}) {
        const auto answers = Answers(word);
        ASSERT_GE(answers.size(), 2u);
        EXPECT_NE(answers.front(), u"班克斯");
        EXPECT_NE(answers.front(), u"亢");
    }
    const auto bank = Answers(u"bank");
    const auto shore = std::ranges::find(bank, u"岸");
    ASSERT_NE(shore, bank.end());
    EXPECT_LT(std::ranges::find(bank, u"银行"), shore);
}

TEST_F(HaiciRankingTest, EverydayMeaningOfAChineseWordIsTheFirstSense) {
    std::size_t first = 0;
    std::string others;
    for (const auto& word : EverydayChineseWords()) {
        const auto senses = testing::SenseTexts(Meanings(word.Chinese));
        const auto opening = senses.empty() ? std::string() : OpeningWords(senses.front());
        if (std::ranges::any_of(word.Expected, [&](const std::string& expected) {
                return OpensWith(opening, expected);
            }))
            ++first;
        else
            others += " " + text::ToUtf8(word.Chinese) + " \"" + opening + "\"";
    }
    const auto total = EverydayChineseWords().size();
    RecordProperty("chinese_first", static_cast<int>(first));
    EXPECT_GE(first * 100, total * 90) << first << " of " << total << " first; others:" << others;
}

TEST_F(HaiciRankingTest, SurnameVariantLoanwordAndBoundFormReadingsComeAfterTheEverydayOne) {
    // Each of these characters has a surname, a variant, a loanword or a bound-form reading
    // listed before its everyday one.
    for (const std::u16string word :
         {u"还", u"高", u"年", u"国", u"水", u"马", u"张", u"和", u"要", u"打", u"说", u"后"}) {
        const auto answer = Meanings(word);
        ASSERT_GE(answer.size(), 2u) << text::ToUtf8(word);
        const auto heading = text::ToUtf8(answer.front().PartOfSpeech);
        const auto bracket = heading.find("] ");
        const auto reading = bracket == std::string::npos ? heading.substr(heading.find(' ') + 1)
                                                          : heading.substr(bracket + 2);
        EXPECT_FALSE(std::isupper(static_cast<unsigned char>(reading.front())))
            << heading << ": a proper name's reading first";
        const auto sense = text::ToUtf8(answer.front().Senses.front().SenseText);
        for (const std::string_view mark : {"surname", "variant of", "old variant of", "(loanword)",
                                            "(bound form)", "Taiwan pr."})
            EXPECT_FALSE(sense.starts_with(mark)) << heading << ": " << sense;
    }
}

}  // namespace
}  // namespace zudu
