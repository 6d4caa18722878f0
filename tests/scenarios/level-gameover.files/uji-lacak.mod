Uji Lacak
zem-stories/uji-lacak
Uji Lacak - satu level di ambang pelacakan
