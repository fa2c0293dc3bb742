#include "SjisText.h"

#include <cstring>
#include <iterator>

namespace sjis {
namespace {

// Code page 932 bytes of common words in office mail.
const char* const kWords[] = {
    "\x89\xef\x8b\x63",  // 会議
    "\x8e\x91\x97\xbf",  // 資料
    "\x8a\x6d\x94\x46",  // 確認
    "\x97\x5c\x92\xe8",  // 予定
    "\x95\xcf\x8d\x58",  // 変更
    "\x98\x41\x97\x8d",  // 連絡
    "\x95\xf1\x8d\x90",  // 報告
    "\x8e\xbf\x96\xe2",  // 質問
    "\x89\xf1\x93\x9a",  // 回答
    "\x8f\x43\x90\xb3",  // 修正
    "\x91\x97\x95\x74",  // 送付
    "\x93\x59\x95\x74",  // 添付
    "\x8c\x8f\x96\xbc",  // 件名
    "\x91\xc5\x82\xbf\x8d\x87\x82\xed\x82\xb9",  // 打ち合わせ
    "\x97\x88\x8f\x54",  // 来週
    "\x8d\xa1\x8f\x54",  // 今週
    "\x96\xbe\x93\xfa",  // 明日
    "\x96\x7b\x93\xfa",  // 本日
    "\x82\xa8\x8a\xe8\x82\xa2",  // お願い
    "\x82\xe6\x82\xeb\x82\xb5\x82\xad",  // よろしく
    "\x82\xa0\x82\xe8\x82\xaa\x82\xc6\x82\xa4\x82\xb2\x82\xb4\x82\xa2\x82\xdc\x82\xb7",  // ありがとうございます
    "\x97\xb9\x89\xf0\x82\xb5\x82\xdc\x82\xb5\x82\xbd",  // 了解しました
    "\x8c\x9f\x93\xa2",  // 検討
    "\x8e\x64\x97\x6c",  // 仕様
    "\x90\xdd\x8c\x76",  // 設計
    "\x8e\x8e\x8c\xb1",  // 試験
    "\x8c\x8b\x89\xca",  // 結果
    "\x96\xe2\x91\xe8",  // 問題
    "\x91\xce\x89\x9e",  // 対応
    "\x8f\xe1\x8a\x51",  // 障害
    "\x95\x9c\x8b\x8c",  // 復旧
    "\x83\x54\x81\x5b\x83\x6f",  // サーバ
    "\x83\x6c\x83\x62\x83\x67\x83\x8f\x81\x5b\x83\x4e",  // ネットワーク
    "\x83\x81\x81\x5b\x83\x8b",  // メール
    "\x93\x5d\x91\x97",  // 転送
    "\x95\xd4\x90\x4d",  // 返信
    "\x8b\x63\x8e\x96\x98\x5e",  // 議事録
    "\x8c\xa9\x90\xcf",  // 見積
    "\x90\xbf\x8b\x81\x8f\x91",  // 請求書
    "\x94\x5b\x8a\xfa",  // 納期
    "\x8f\x6f\x92\xa3",  // 出張
    "\x93\x8c\x8b\x9e",  // 東京
    "\x91\xe5\x8d\xe3",  // 大阪
    "\x96\xbc\x8c\xc3\x89\xae",  // 名古屋
    "\x95\x9f\x89\xaa",  // 福岡
    "\x8e\x44\x96\x79",  // 札幌
    "\x95\x94\x92\xb7",  // 部長
    "\x89\xdb\x92\xb7",  // 課長
    "\x92\x53\x93\x96",  // 担当
    "\x8a\x4a\x94\xad",  // 開発
    "\x89\x5e\x97\x70",  // 運用
    "\x95\xdb\x8e\xe7",  // 保守
    "\x90\xbb\x95\x69",  // 製品
    "\x8c\xda\x8b\x71",  // 顧客
    "\x88\xc4\x8c\x8f",  // 案件
    "\x90\x69\x92\xbb",  // 進捗
    "\x92\x78\x89\x84",  // 遅延
    "\x92\xf7\x90\xd8",  // 締切
    "\x92\xf1\x8f\x6f",  // 提出
    "\x8f\xb3\x94\x46",  // 承認
    "\x95\x5c\x8e\xa6",  // 表示
    "\x95\xb6\x8e\x9a\x89\xbb\x82\xaf",  // 文字化け
    "\x83\x5c\x83\x74\x83\x67",  // ソフト
    "\x8a\xbf\x8e\x9a",  // 漢字
    "\x90\x5c\x82\xb5\x96\xf3\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1",  // 申し訳ありません
    "\x8e\x8a\x8b\x7d",  // 至急
    "\x8f\x64\x97\x76",  // 重要
    "\x82\xb2\x8a\x6d\x94\x46\x82\xad\x82\xbe\x82\xb3\x82\xa2",  // ご確認ください
    "\x88\xc8\x8f\xe3\x82\xc5\x82\xb7",  // 以上です
    "\x95\x5c",  // 表
    "\x94\x5c",  // 能
    "\x83\x5c",  // ソ
    "\x8f\x5c",  // 十
    "\x97\x5c",  // 予
};

const char* const kFamilyNames[] = {
    "\x8e\x52\x93\x63",  // 山田
    "\x93\x63\x92\x86",  // 田中
    "\x8d\xb2\x93\xa1",  // 佐藤
    "\x97\xe9\x96\xd8",  // 鈴木
    "\x8d\x82\x8b\xb4",  // 高橋
    "\x88\xc9\x93\xa1",  // 伊藤
    "\x93\x6e\x95\xd3",  // 渡辺
    "\x92\x86\x91\xba",  // 中村
    "\x8f\xac\x97\xd1",  // 小林
    "\x89\xc1\x93\xa1",  // 加藤
};

const char* const kGivenNames[] = {
    "\x91\xbe\x98\x59",  // 太郎
    "\x89\xd4\x8e\x71",  // 花子
    "\x88\xea\x98\x59",  // 一郎
    "\x8e\x9f\x98\x59",  // 次郎
    "\x97\x6d\x8e\x71",  // 洋子
    "\x8c\x62\x8e\x71",  // 恵子
    "\x8c\x92",  // 健
    "\x90\xbd",  // 誠
};

// Particles and endings that glue words into sentences.
const char* const kGlue[] = {
    "\x82\xcc",                  // の
    "\x82\xf0",                  // を
    "\x82\xc9",                  // に
    "\x82\xcd",                  // は
    "\x82\xaa",                  // が
    "\x82\xc6",                  // と
    "\x82\xc5",                  // で
    "\x82\xe0",                  // も
};
const char* const kEndings[] = {
    "\x82\xc5\x82\xb7",                          // です
    "\x82\xc5\x82\xb5\x82\xbd",                  // でした
    "\x82\xb5\x82\xdc\x82\xb7",                  // します
    "\x82\xf0\x82\xa8\x8a\xe8\x82\xa2\x82\xb5\x82\xdc\x82\xb7",  // をお願いします
    "\x82\xc9\x82\xc2\x82\xa2\x82\xc4",          // について
};
const char* const kAsciiLines[] = {
    "Tel: 03-1234-5678  Fax: 03-1234-5679",
    "http://www.example.co.jp/project/index.html",
    "----------------------------------------",
    "Version 2.05 / build 1998",
    "From the minutes of last week:",
    ".. see the attached file",
    ". (continued)",
    "...",
};

template <std::size_t N>
const char* Pick(Rng& rng, const char* const (&table)[N])
{
    return table[rng.Below(N)];
}

void AppendSentenceLine(std::string& out, Rng& rng, std::size_t maxBytes)
{
    const std::size_t start = out.size();
    for (;;) {
        out += Word(rng);
        if (out.size() - start + 16 > maxBytes)
            break;
        const std::uint64_t r = rng.Below(10);
        if (r < 5)
            out += Pick(rng, kGlue);
        else if (r < 6)
            out += kComma;
        else if (r < 7) {
            out += Pick(rng, kEndings);
            out += kPeriod;
            if (out.size() - start + 24 > maxBytes || rng.Chance(0.3))
                break;
        }
    }
}

}  // namespace

const char* const kPeriod = "\x81\x42";
const char* const kComma = "\x81\x41";
const char* const kSpace = "\x81\x40";

const char* Word(Rng& rng) { return Pick(rng, kWords); }
const char* FamilyName(Rng& rng) { return Pick(rng, kFamilyNames); }
const char* GivenName(Rng& rng) { return Pick(rng, kGivenNames); }

void AppendSubject(std::string& out, Rng& rng)
{
    const std::uint64_t words = 1 + rng.Below(3);
    if (rng.Chance(0.15))
        out += "[\x8e\x8a\x8b\x7d] ";  // [至急]
    for (std::uint64_t i = 0; i < words; ++i) {
        if (i > 0)
            out += Pick(rng, kGlue);
        out += Word(rng);
    }
    if (rng.Chance(0.3))
        out += kEndings[4];  // について
    if (rng.Chance(0.2)) {
        out += " (No.";
        out += std::to_string(rng.Range(1, 999));
        out += ')';
    }
}

void AppendBody(std::string& out, Rng& rng, std::size_t bytes, const char* eol, bool quote, bool longLine)
{
    // Sizes are counted without the CRs of CR LF line ends, so that a log
    // with CR LF and one with LF differ in nothing but those CRs.
    const std::size_t start = out.size();
    const std::size_t extra = std::strlen(eol) - 1;
    std::size_t eols = 0;
    auto endLine = [&] {
        out += eol;
        ++eols;
    };
    out += FamilyName(rng);
    out += "\x82\xb3\x82\xf1";  // さん
    endLine();
    endLine();
    if (quote) {
        const std::uint64_t lines = 1 + rng.Below(6);
        for (std::uint64_t i = 0; i < lines; ++i) {
            out += "> ";
            AppendSentenceLine(out, rng, 70);
            endLine();
        }
        endLine();
    }
    bool longDone = !longLine;
    while (out.size() - start - eols * extra < bytes) {
        const std::uint64_t r = rng.Below(100);
        if (r < 8) {
            endLine();  // paragraph break
        } else if (r < 12) {
            out += Pick(rng, kAsciiLines);
            endLine();
        } else {
            if (r < 16)
                out += kSpace;
            AppendSentenceLine(out, rng, 72);
            endLine();
        }
        if (!longDone && rng.Chance(0.2)) {
            // One very long line (an HTML part pasted as one line): it comes
            // to the readers in pieces. It ends in letters, never in a ".".
            const std::size_t len = static_cast<std::size_t>(rng.Range(5000, 12000));
            const std::size_t s = out.size();
            while (out.size() - s < len)
                out += Word(rng);
            out += "<br>";
            endLine();
            longDone = true;
        }
    }
    out += "-- ";
    endLine();
    out += FamilyName(rng);
    out += kSpace;
    out += GivenName(rng);
    endLine();
}

}  // namespace sjis
