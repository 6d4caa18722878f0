Uji Main
zem-stories/uji-main
Uji Main - satu server untuk menguji layar bermain
