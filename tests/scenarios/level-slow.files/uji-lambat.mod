Uji Lambat
zem-stories/uji-lambat
Uji Lambat - satu level yang dimainkan lama
