// The page's markup, style and script. Sorting and the search box work on
// the tables' own cells and data attributes, through one listener each on
// the heading and the box, so that 1,000 cartridges cost no handler per row.
// A cartridge's entries wait in a <template> inside its <details>, inert (no
// elements, no pictures decoded) until it is opened, found or printed.
#include "export/collection_page.h"
#include "text/ascii_case.h"
#include "text/utf8_name.h"

namespace {

constexpr const char STYLE[] = R"(
:root{color-scheme:light;--line:#c8c8c8;--bad:#a00000;--ok:#006000}
body{font:15px/1.4 system-ui,sans-serif;margin:1em 2em;color:#111;background:#fff}
h1{font-size:1.5em;margin:.2em 0}
h2{font-size:1.2em;margin:1.2em 0 .4em}
dl.summary{display:grid;grid-template-columns:max-content max-content;gap:.1em 1em;margin:0}
dl.summary dt{font-weight:600}dl.summary dd{margin:0}
.search{margin:1em 0;display:flex;gap:.6em;align-items:center;flex-wrap:wrap}
.search input{font:inherit;padding:.25em .4em;width:22em;max-width:100%}
table{border-collapse:collapse}
th,td{border:1px solid var(--line);padding:.2em .45em;text-align:left;vertical-align:top}
thead th{background:#eee}
th button{font:inherit;font-weight:600;border:0;background:none;padding:0;cursor:pointer;color:inherit}
th button:focus-visible,summary:focus-visible,input:focus-visible{outline:3px solid #1a5fb4;outline-offset:2px}
th[aria-sort=ascending] button::after{content:" \25B2"}
th[aria-sort=descending] button::after{content:" \25BC"}
td.n{text-align:right;font-variant-numeric:tabular-nums}
.bad{color:var(--bad)}.ok{color:var(--ok)}
tr.entries>td{border-top:0;padding-left:1.5em}
details>summary{cursor:pointer}
details table{margin:.3em 0 .6em;font-size:.95em}
caption{text-align:left;font-weight:600;padding:.2em 0}
.name,pre{font-family:ui-monospace,monospace;white-space:pre}
pre{margin:0;font-size:.9em}
img.screen{width:256px;height:192px;image-rendering:pixelated}
code{font-family:ui-monospace,monospace}
.visually-hidden{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap}
@media print{
 body{margin:0;font-size:10pt}
 .search{display:none}
 th[aria-sort] button::after{content:""}
 details>summary{list-style:none}
 img.screen{width:128px;height:96px}
 tr,img{break-inside:avoid}
 thead{display:table-header-group}
}
)";

constexpr const char SCRIPT[] = R"(
(function(){
var table=document.getElementById('carts'),box=document.getElementById('search'),shown=document.getElementById('shown');
var carts=Array.prototype.slice.call(table.tBodies),text='',pending=0;
var OPEN_MAX=40;
function key(body,col){return body.rows[0].cells[col].getAttribute('data-v');}
table.tHead.addEventListener('click',function(event){
 var button=event.target.closest('button');if(!button)return;
 var th=button.parentNode,col=th.cellIndex,numeric=th.classList.contains('n');
 var dir=th.getAttribute('aria-sort')==='ascending'?-1:1;
 Array.prototype.forEach.call(th.parentNode.cells,function(c){c.removeAttribute('aria-sort');});
 th.setAttribute('aria-sort',dir>0?'ascending':'descending');
 var keyed=carts.map(function(body,i){var k=key(body,col);return {k:numeric?Number(k):k,i:i,body:body};});
 keyed.sort(function(a,b){var r=a.k<b.k?-1:a.k>b.k?1:0;return r?r*dir:a.i-b.i;});
 var fragment=document.createDocumentFragment();
 carts=keyed.map(function(x){fragment.appendChild(x.body);return x.body;});
 table.appendChild(fragment);
});
function contains(element,name){return !text||(element.getAttribute(name)||'').indexOf(text)>=0;}
function filterRows(body){
 var self=contains(body,'data-s'),rows=body.querySelectorAll('tr[data-s]');
 for(var i=0;i<rows.length;i++)rows[i].hidden=!(self||contains(rows[i],'data-s'));
}
// A screen shown before takes its picture from the first entry that holds
// it: in the page already, or still in its cartridge's template.
function sameScreen(img){
 var id=img.getAttribute('data-same'),found=document.getElementById(id);
 if(!found){var t=document.getElementById(img.getAttribute('data-in')).querySelector('template');found=t&&t.content.getElementById(id);}
 if(found)img.src=found.getAttribute('src');
}
function fill(details){
 var template=details.querySelector('template');
 if(!template)return;
 template.replaceWith(template.content);
 Array.prototype.forEach.call(details.querySelectorAll('img[data-same]'),sameScreen);
 filterRows(details.closest('tbody'));
}
document.addEventListener('toggle',function(event){if(event.target.tagName==='DETAILS'&&event.target.open)fill(event.target);},true);
box.addEventListener('input',function(){if(!pending)pending=requestAnimationFrame(filter);});
function filter(){
 pending=0;text=box.value.toLowerCase();
 var count=0,found=[];
 carts.forEach(function(body){
  var self=contains(body,'data-s'),inEntries=!self&&contains(body,'data-e');
  body.hidden=!(self||inEntries);
  if(!body.hidden)count++;
  if(inEntries)found.push(body);
  filterRows(body);
 });
 if(found.length<=OPEN_MAX)found.forEach(function(body){var d=body.querySelector('details');if(d){d.open=true;fill(d);}});
 shown.textContent=text?count+' of '+carts.length+' cartridges match':'';
}
window.addEventListener('beforeprint',function(){Array.prototype.forEach.call(document.querySelectorAll('details'),function(d){d.open=true;fill(d);});});
})();
)";

// The cartridges' columns: heading, and whether it sorts as numbers.
struct PageColumn {
    const char* heading;
    bool numeric;
};
constexpr PageColumn CARTRIDGE_COLUMNS[] = {
    {"Path", false}, {"Label", false}, {"In use", true}, {"Free", true},
    {"Bad", true},   {"Write-protected", false}, {"Verdict", false},
};
constexpr int CARTRIDGE_COLUMN_COUNT = int(sizeof CARTRIDGE_COLUMNS / sizeof CARTRIDGE_COLUMNS[0]);

std::string lowered(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        c = ascii_lower(c);
    return out;
}

std::string number_cell(long long value)
{
    const std::string v = std::to_string(value);
    return "<td class=\"n\" data-v=\"" + v + "\">" + v + "</td>";
}

std::string text_cell(const std::string& text, const std::string& key, const char* cls = nullptr)
{
    std::string cell = "<td";
    if (cls)
        cell += std::string(" class=\"") + cls + "\"";
    return cell + " data-v=\"" + html_escaped(key) + "\">" + html_escaped(text) + "</td>";
}

std::string path_cell(const std::string& path)
{
    return "<th scope=\"row\" data-v=\"" + html_escaped(path) + "\">" + html_escaped(path) + "</th>";
}

std::string cartridge_id(int number) { return "c" + std::to_string(number); }

// A screen's picture is in the page once, on the first entry that holds it;
// the others name that one, and the script copies it when they are shown.
std::string entry_contents(const IndexEntry& e)
{
    const std::string img = "<img class=\"screen\" alt=\"The screen of " + html_escaped(e.name) + "\" ";
    const std::string id = "s" + content_hash_hex(e.hash);
    if (!e.thumbnail.empty())
        return img + "id=\"" + id + "\" src=\"data:image/png;base64," + base64_text(e.thumbnail) + "\">";
    if (e.screen_shown_in >= 0)
        return img + "data-same=\"" + id + "\" data-in=\"" + cartridge_id(e.screen_shown_in) + "\">";
    if (e.listing.empty())
        return "";
    std::string text;
    for (const std::string& line : e.listing)
        text += (text.empty() ? "" : "\n") + line;
    return "<pre>" + html_escaped(text) + "</pre>";
}

std::string entry_row_html(const IndexEntry& e)
{
    std::string row = "<tr data-s=\"" + html_escaped(lowered(e.name) + "\n" + e.text) + "\">";
    row += "<td class=\"n\">" + std::to_string(e.index) + "</td>";
    row += "<td><span class=\"name\">" + html_escaped(e.name) + "</span></td>";
    row += std::string("<td>") + (e.is_file ? "file" : "stream") + "</td>";
    row += "<td class=\"n\">" + std::to_string(e.size) + "</td>";
    row += "<td>" + html_escaped(e.header_text) + "</td>";
    row += e.damaged ? "<td class=\"bad\">" + html_escaped(e.damage) + "</td>" : "<td>sound</td>";
    row += "<td>" + entry_contents(e) + "</td></tr>\n";
    return row;
}

std::string summary_item(const char* term, const std::string& value)
{
    return std::string("<dt>") + term + "</dt><dd>" + value + "</dd>\n";
}

}  // namespace

std::string html_escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string base64_text(const std::vector<uint8_t>& bytes)
{
    static const char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    char* to = &out[0];
    for (size_t i = 0; i < bytes.size(); i += 3, to += 4) {
        const size_t left = bytes.size() - i;
        const uint32_t group = uint32_t(bytes[i]) << 16 | (left > 1 ? uint32_t(bytes[i + 1]) << 8 : 0) |
                               (left > 2 ? uint32_t(bytes[i + 2]) : 0);
        to[0] = DIGITS[group >> 18 & 63];
        to[1] = DIGITS[group >> 12 & 63];
        if (left > 1)
            to[2] = DIGITS[group >> 6 & 63];
        if (left > 2)
            to[3] = DIGITS[group & 63];
    }
    return out;
}

std::string page_start(const CollectionTotals& t)
{
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       // Nothing from outside, whatever a name in the page holds.
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
                       "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n"
                       "<title>Cartridge index</title>\n<style>";
    page += STYLE;
    page += "</style>\n</head>\n<body>\n<header>\n<h1>Cartridge index</h1>\n"
            "<section aria-labelledby=\"summary-heading\">\n<h2 id=\"summary-heading\">Summary</h2>\n"
            "<dl class=\"summary\">\n";
    page += summary_item("Cartridges", std::to_string(t.cartridges));
    page += summary_item("Sound", std::to_string(t.sound));
    page += summary_item("Damaged", std::to_string(t.damaged));
    if (t.unreadable > 0)
        page += summary_item("Not read", std::to_string(t.unreadable));
    page += summary_item("FORMAT marks", std::to_string(t.format_marks));
    page += summary_item("Entries", std::to_string(t.entries));
    page += summary_item("Bytes", std::to_string(t.bytes));
    page += summary_item("Files found more than once",
                         std::to_string(t.duplicated_files) + " (" + std::to_string(t.duplicate_copies) + " copies)");
    page += summary_item("Identical cartridges", std::to_string(t.identical_cartridge_groups) + " groups");
    page += "</dl>\n</section>\n<div class=\"search\" role=\"search\">\n"
            "<label for=\"search\">Search names, listings and streams</label>\n"
            "<input id=\"search\" type=\"search\" autocomplete=\"off\" spellcheck=\"false\">\n"
            "<output id=\"shown\" for=\"search\" aria-live=\"polite\"></output>\n</div>\n</header>\n<main>\n"
            "<h2 id=\"cartridges-heading\">Cartridges</h2>\n"
            "<p>Click a column's heading, or press Enter or Space on it, to sort by it. Open a cartridge's "
            "entries under its row.</p>\n"
            "<table id=\"carts\" aria-labelledby=\"cartridges-heading\">\n<thead><tr>";
    for (int i = 0; i < CARTRIDGE_COLUMN_COUNT; ++i) {
        page += "<th scope=\"col\"";
        if (CARTRIDGE_COLUMNS[i].numeric)
            page += " class=\"n\"";
        if (i == 0)
            page += " aria-sort=\"ascending\"";
        page += std::string("><button type=\"button\">") + CARTRIDGE_COLUMNS[i].heading + "</button></th>";
    }
    return page + "</tr></thead>\n";
}

std::string page_cartridge(const IndexCartridge& c)
{
    // The entries' names and texts on the cartridge too, for the search box to
    // find them while their rows are not yet made.
    std::string entries_text;
    for (const IndexEntry& e : c.entries)
        entries_text += lowered(e.name) + "\n" + e.text + "\n";
    std::string body = "<tbody id=\"" + cartridge_id(c.number) + "\" data-s=\"" +
                       html_escaped(lowered(c.path + "\n" + c.label)) + "\" data-e=\"" + html_escaped(entries_text) +
                       "\">\n<tr>";
    body += path_cell(c.path);
    body += "<td data-v=\"" + html_escaped(c.label) + "\"><span class=\"name\">" + html_escaped(c.label) +
            "</span></td>";
    body += number_cell(c.summary.sectors_in_use) + number_cell(c.summary.sectors_free) +
            number_cell(c.summary.sectors_bad);
    body += text_cell(c.write_protected ? "yes" : "no", c.write_protected ? "yes" : "no");
    body += text_cell(c.verdict, c.verdict, c.sound ? "ok" : "bad");
    body += "</tr>\n<tr class=\"entries\"><td colspan=\"" + std::to_string(CARTRIDGE_COLUMN_COUNT) + "\">";
    if (c.entries.empty()) {
        body += "No entries.</td></tr>\n</tbody>\n";
        return body;
    }
    body += "<details><summary>" + std::to_string(c.entries.size()) +
            (c.entries.size() == 1 ? " entry" : " entries") + "<span class=\"visually-hidden\"> of " +
            html_escaped(c.path) + "</span></summary><template>\n<table>\n<caption>Entries of " + html_escaped(c.path) +
            "</caption>\n<thead><tr><th scope=\"col\">#</th><th scope=\"col\">Name</th><th scope=\"col\">Kind</th>"
            "<th scope=\"col\">Size</th><th scope=\"col\">FileHeader</th><th scope=\"col\">Damage</th>"
            "<th scope=\"col\">Contents</th></tr></thead>\n<tbody>\n";
    for (const IndexEntry& e : c.entries)
        body += entry_row_html(e);
    return body + "</tbody>\n</table>\n</template></details></td></tr>\n</tbody>\n";
}

std::string page_unreadable(const IndexCartridge& c, const std::string& error)
{
    std::string body = "<tbody data-s=\"" + html_escaped(lowered(c.path)) + "\">\n<tr>" + path_cell(c.path);
    body += text_cell("", "");
    for (int i = 0; i < 3; ++i)
        body += "<td class=\"n\" data-v=\"-1\"></td>";
    body += text_cell("", "");
    body += text_cell("not read: " + error, "not read: " + error, "bad");
    return body + "</tr>\n</tbody>\n";
}

void put_page_end(const std::deque<FileRecord>& files, const std::vector<std::vector<int>>& file_groups,
                  const std::vector<std::string>& paths, const std::vector<std::vector<int>>& cartridge_groups,
                  PageSink sink)
{
    std::string page = "</table>\n<section aria-labelledby=\"duplicates-heading\">\n"
                       "<h2 id=\"duplicates-heading\">Duplicates</h2>\n<h3>Files found more than once</h3>\n";
    if (file_groups.empty()) {
        page += "<p>None: every file's bytes are found once.</p>\n";
    } else {
        page += "<table>\n<thead><tr><th scope=\"col\">Size</th><th scope=\"col\">SHA-256</th>"
                "<th scope=\"col\">Where</th></tr></thead>\n<tbody>\n";
        for (const std::vector<int>& group : file_groups) {
            const FileRecord& first = files[size_t(group[0])];
            page += "<tr><td class=\"n\">" + std::to_string(first.size) + "</td><td><code>" +
                    content_hash_hex(first.hash).substr(0, 16) + "</code></td><td><ul>";
            for (size_t k = 0; k < group.size() && k < size_t(DUPLICATE_PLACES_SHOWN); ++k) {
                const FileRecord& f = files[size_t(group[k])];
                char utf8[NAME_UTF8_BUFFER];
                page += "<li>" + html_escaped(paths[size_t(f.cartridge)]) + " #" + std::to_string(f.index) +
                        " <span class=\"name\">\"" + html_escaped(format_spectrum_name_utf8(f.name, utf8)) +
                        "\"</span></li>";
            }
            if (group.size() > size_t(DUPLICATE_PLACES_SHOWN))
                page += "<li>and " + std::to_string(group.size() - size_t(DUPLICATE_PLACES_SHOWN)) + " more</li>";
            page += "</ul></td></tr>\n";
            sink.put(sink.context, page);
            page.clear();
        }
        page += "</tbody>\n</table>\n";
    }
    page += "<h3>Identical cartridges</h3>\n";
    if (cartridge_groups.empty()) {
        page += "<p>None: no two cartridges hold the same bytes.</p>\n";
    } else {
        page += "<ul>\n";
        for (const std::vector<int>& group : cartridge_groups) {
            page += "<li>";
            for (size_t k = 0; k < group.size(); ++k)
                page += (k ? ", " : "") + html_escaped(paths[size_t(group[k])]);
            page += "</li>\n";
            sink.put(sink.context, page);
            page.clear();
        }
        page += "</ul>\n";
    }
    page += "</section>\n</main>\n<script>";
    page += SCRIPT;
    sink.put(sink.context, page + "</script>\n</body>\n</html>\n");
}
