#!/usr/bin/env bash
# Makes the fuzz targets' seed corpora under fuzz/corpus/ (committed; run
# again only to change them).  Needs ImageMagick's convert and cjpeg.
set -euo pipefail
cd "$(dirname "$0")/corpus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p jpeg bmp profile bookmarks index_page command_line
convert -size 24x17 gradient:red-blue -swirl 90 "$work/p.ppm"
convert -size 24x17 gradient:white-black "$work/g.pgm"
cjpeg -quality 75 "$work/p.ppm" > jpeg/baseline.jpg
cjpeg -quality 30 -progressive "$work/p.ppm" > jpeg/progressive.jpg
cjpeg -quality 90 -restart 1 -sample 1x1 "$work/p.ppm" > jpeg/restart-444.jpg
cjpeg -quality 50 -arithmetic "$work/p.ppm" > jpeg/arithmetic.jpg
cjpeg -quality 60 -optimize -sample 2x1 "$work/p.ppm" > jpeg/optimized-422.jpg
cjpeg -grayscale "$work/g.pgm" > jpeg/grey.jpg
convert "$work/p.ppm" -colorspace CMYK -quality 70 jpeg/cmyk.jpg
head -c 300 jpeg/progressive.jpg > jpeg/truncated.jpg

convert -size 13x7 gradient:green-yellow "$work/b.ppm"
convert "$work/b.ppm" bmp3:bmp/rgb24.bmp
convert "$work/b.ppm" -type TrueColorAlpha bmp:bmp/argb32.bmp
convert "$work/b.ppm" -colors 16 -type Palette bmp3:bmp/pal4.bmp
convert "$work/b.ppm" -colors 200 -type Palette bmp3:bmp/pal8.bmp
convert "$work/b.ppm" -colors 200 -type Palette -compress RLE bmp3:bmp/rle8.bmp
convert "$work/b.ppm" -monochrome bmp3:bmp/mono.bmp
convert "$work/b.ppm" -define bmp:subtype=RGB565 bmp:bmp/rgb565.bmp
convert "$work/b.ppm" -define bmp:subtype=RGB555 bmp:bmp/rgb555-v5.bmp
convert "$work/b.ppm" -alpha on -channel A -evaluate set 50% +channel -define bmp:subtype=ARGB4444 bmp:bmp/argb4444-v5.bmp
convert "$work/b.ppm" bmp2:bmp/os2.bmp

printf '[Option]\r\nSize=96\r\nLeft=-12\r\n[BatchCopy]\r\nDir="/tmp/out/"\r\nSizeMode=2\r\n\r\n[DirWindow]\r\nLink=1\r\n' > profile/settings.ini
printf '\xef\xbb\xbf[option]\r\n size = +0x10 \r\n[OPTION]\r\nSize=1\r\n;note\r\nnokey\r\n' > profile/bom-and-case.ini
printf '[\x83\x65\x83\x58\x83\x67]\r\n\x83\x4c\x81\x5b=\x92\x6c\r\n' > profile/shift-jis.ini

printf '"Photos" "/home/u/Photos/" "" "" "96"\r\n"Trip" "/srv/trip/" "/srv/trip/th/" "s_" "150"\r\n' > bookmarks/two.dat
printf '"a" "/a/"\r\n\r\n"after the end" "/b/" "" "" "96"\r\n' > bookmarks/empty-line.dat
printf '"\x8e\xca\x90\x5e" "/x/" "" "" "32"\r\n\x1a"junk"\r\n' > bookmarks/shift-jis.dat

cat > index_page/page.html <<'PAGE'
<HTML>
<HEAD><TITLE>Index of [/home/u/Photos/]</TITLE></HEAD>
<BODY BGCOLOR="#FFD0D0" TEXT="Maroon">
<TABLE ALIGN="CENTER" BGCOLOR="#FFB0B0"BORDER="8" CELLSPACING="5" CELLPADDING="3" FRAME="BOX" RULES="ALL" >
<CAPTION ALIGN="TOP">
My &amp; photos
<BR>
</CAPTION>
<TR>
<TD ALIGN="CENTER" VALIGN="CENTER" WIDTH="120" HEIGHT="120">
<A HREF="a%20b.jpg">
<IMG SRC="s_a%20b.jpg" WIDTH="120" HEIGHT="90" ALT="a b.jpg" BORDER=0>
</A>
</TD>
</TR>
</TABLE>
</BODY>
</HTML>
PAGE
printf '<body bgcolor=clOrange text="#00ff00">\n<table bgcolor=12345 border=x>\n' > index_page/bad-colour.html

printf '/srv/photos/' > command_line/folder
printf 'a/x.jpg\0/150' > command_line/size
printf 'a\0thumbs\0s_\0x150' > command_line/thumbs
printf '\0\0\0' > command_line/empty-arguments
